// Changing one integer in a configuration text the player may have written by hand: only
// the value of the definition the reader uses (the first) changes, every other byte stays
// where it was (comments, unknown names, spacing, line ends, a name given twice); a name
// not defined yet is added at the end, under a comment line.
#pragma once

#include <string>

enum class ConfigEditResult {
    Changed,     // the value replaced, or the definition added
    Unreadable,  // the text does not read as a configuration (the game reads none of it)
    Tangled,     // the definition cannot be changed alone (a list, a value over lines, or
                 // another name whose value is this one)
    Unwritable,  // the value cannot be written in the syntax (a string with a line end or
                 // another control character, or with "//" or "/*", which start comments)
};

// Sets `name` to `value` in `text`. comment: the line put above an added definition,
// without the comment marks. On anything but Changed the text is left as it was. The
// result always reads back: the text parses, and the name gives `value`.
ConfigEditResult SetConfigInt(std::string* text, const char* name, int value, const char* comment);
// The same for a string, written between double quotes with its quotes and backslashes
// escaped.
ConfigEditResult SetConfigString(std::string* text, const char* name, const std::string& value,
                                 const char* comment);
