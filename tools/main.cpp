// korvex-run: the headless host. Loads a model, runs it in fixed steps and prints its event lines.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("korvex-run 0.1.0\n");
            return 0;
        }
    }
    std::fprintf(stderr, "usage: korvex-run MODEL.emu [--seconds S] [--step DT] [--save OUT.emu] | --version\n");
    return 2;
}
