#pragma once
// Registers the texts of the element property sheets in the string table (done at start-up; a
// caller that emptied the table registers them again).
void RegisterPropertySheetStrings();
