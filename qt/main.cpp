// korvex: the desktop host.
#include "qt/QtApplication.h"

int main(int argc, char** argv) { return KorvexMain(argc, argv); }
