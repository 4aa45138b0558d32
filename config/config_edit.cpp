#include "config/config_edit.h"

#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/tokenizer.h"

namespace {

struct Span {
    int kind;
    std::string text;  // identifiers only
    int begin, end;    // the token's raw bytes, comments inside it included
};

// The tokenizer itself finds the tokens, so that what is changed is exactly what the
// reader reads, however odd the comments around it; this only notes where each lies.
class Spans : private Tokenizer {
public:
    bool Read(const std::string& text, std::vector<Span>* out) {
        if (!LoadFromMemory(text.data(), text.size())) return false;
        for (;;) {
            int c;
            do {
                c = ReadChar();
            } while (c == ' ' || c == '\t' || c == '\r' || c == '\n');
            if (c == 0) return true;
            // The delivered character stands just before the read position.
            Unread();
            const int begin = readPosition;
            Token t = NextToken();
            if (t.kind == TokenError) {
                FreeTokenText(&t);
                return false;
            }
            out->push_back(Span{t.kind, t.text != nullptr ? t.text : "", begin, readPosition});
            FreeTokenText(&t);
        }
    }
};

bool ReadsBack(const std::string& text, const char* name, int value) {
    ConfigFile config;
    if (config.ParseText(text.data(), text.size()) != ConfigOk) return false;
    int got = 0;
    return config.GetInt(name, &got) == ConfigOk && got == value;
}

bool ReadsBack(const std::string& text, const char* name, const std::string& value) {
    ConfigFile config;
    if (config.ParseText(text.data(), text.size()) != ConfigOk) return false;
    std::string got;
    return config.GetString(name, &got) == ConfigOk && got == value;
}

// A string as the tokenizer reads it back: quotes and backslashes escaped. Text the
// syntax cannot hold (a line end or another control character, a 0, or "//" and "/*",
// which start comments even inside quotes) gives false.
bool Quoted(const std::string& value, std::string* literal) {
    *literal = "\"";
    for (size_t i = 0; i < value.size(); ++i) {
        const unsigned char c = (unsigned char)value[i];
        if (c < 0x20 || c == 0x7f) return false;
        if (c == '/' && i + 1 < value.size() && (value[i + 1] == '/' || value[i + 1] == '*'))
            return false;
        if (c == '"' || c == '\\') *literal += '\\';
        *literal += (char)c;
    }
    *literal += '"';
    return true;
}

bool Readable(const std::string& text) {
    ConfigFile config;
    return config.ParseText(text.data(), text.size()) == ConfigOk;
}

// The file's own line end, so that an added line matches the ones above it.
std::string LineEnd(const std::string& text) {
    const size_t lf = text.find('\n');
    return lf != std::string::npos && lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

// Puts `literal` as the value of `name`'s definition, or adds one; the result must read
// back as `value`.
template <class Value>
ConfigEditResult SetValue(std::string* text, const char* name, const std::string& literal,
                          const Value& value, const char* comment) {
    if (!Readable(*text)) return ConfigEditResult::Unreadable;
    std::vector<Span> spans;
    if (!Spans().Read(*text, &spans)) return ConfigEditResult::Unreadable;
    std::string edited = *text;
    // The reader's rule: the first name followed by "=" defines it.
    size_t found = spans.size();
    for (size_t i = 0; i + 2 < spans.size(); ++i)
        if (spans[i].kind == TokenIdentifier && spans[i + 1].kind == TokenAssign &&
            spans[i].text == name) {
            found = i + 2;
            break;
        }
    // Another name whose value is this one ("a = n_Volume;", "a = n_Volume = 5;") would
    // change with it: such a file is not the game's own, and is left alone.
    for (size_t i = 0; i < spans.size(); ++i) {
        if (spans[i].kind != TokenIdentifier || spans[i].text != name) continue;
        const bool defines = i + 1 < spans.size() && spans[i + 1].kind == TokenAssign;
        const bool referred = i > 0 && spans[i - 1].kind == TokenAssign;
        if (!defines || referred) return ConfigEditResult::Tangled;
    }
    if (found < spans.size()) {
        const Span& v = spans[found];
        const std::string old = text->substr((size_t)v.begin, (size_t)(v.end - v.begin));
        if (old.find('\n') != std::string::npos) return ConfigEditResult::Tangled;
        edited.replace((size_t)v.begin, (size_t)(v.end - v.begin), literal);
    } else {
        const std::string end = LineEnd(*text);
        if (!edited.empty() && edited.back() != '\n') edited += end;
        if (comment != nullptr && comment[0] != '\0') edited += std::string("// ") + comment + end;
        edited += std::string(name) + " = " + literal + ";" + end;
    }
    if (!ReadsBack(edited, name, value)) return ConfigEditResult::Tangled;
    *text = edited;
    return ConfigEditResult::Changed;
}

}  // namespace

ConfigEditResult SetConfigInt(std::string* text, const char* name, int value, const char* comment) {
    return SetValue(text, name, std::to_string(value), value, comment);
}

ConfigEditResult SetConfigString(std::string* text, const char* name, const std::string& value,
                                 const char* comment) {
    std::string literal;
    if (!Quoted(value, &literal)) return ConfigEditResult::Unwritable;
    return SetValue(text, name, literal, value, comment);
}
