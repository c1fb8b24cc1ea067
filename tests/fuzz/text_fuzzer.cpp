// The text utilities with data templates: format, split and replace. Input pieces are separated by zero
// bytes: a template or text first, then up to four values (a piece that reads as a whole decimal number is
// passed as an integer, the others as texts). Each call is checked against a property that any correct
// implementation keeps.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "FuzzSupport.h"
#include "util/Utility.h"

namespace {

using Holvaren::Util::Utility;
using Value = std::variant<int, std::string>;

Value valueOf(const std::string& piece) {
    if (!piece.empty() && piece.size() < 10) {
        char* end = nullptr;
        const long number = std::strtol(piece.c_str(), &end, 10);
        if (*end == '\0') {
            return static_cast<int>(number);
        }
    }
    return piece;
}

// format() takes its values as a pack: unfold the runtime list into one, value by value.
template <class... Args>
std::string formatWith(const std::string& templ, const std::vector<Value>& values, size_t next,
                       const Args&... args) {
    if (next == values.size()) {
        return Utility::format(templ, args...);
    }
    if constexpr (sizeof...(Args) < 4) {
        if (const int* number = std::get_if<int>(&values[next])) {
            return formatWith(templ, values, next + 1, args..., *number);
        }
        return formatWith(templ, values, next + 1, args..., std::get<std::string>(values[next]));
    } else {
        return Utility::format(templ, args...);
    }
}

size_t countOccurrences(const std::string& text, const std::string& search) {
    size_t count = 0;
    for (size_t at = text.find(search); at != std::string::npos; at = text.find(search, at + search.size())) {
        ++count;
    }
    return count;
}

void checkFormat(const std::string& templ, const std::vector<Value>& values) {
    const std::string out = formatWith(templ, values, 0);
    if (out.size() > Utility::kFormatLimit) {
        QelFuzz::fail("format went past its limit");
    }
    if (templ.find('%') == std::string::npos && templ.size() <= Utility::kFormatLimit && out != templ) {
        QelFuzz::fail("format changed a template without conversions");
    }
    // Texts are inserted as they stand: a "%d" or "%s" inside a value is not expanded again.
    if (templ == "%s" && !values.empty()) {
        if (const std::string* text = std::get_if<std::string>(&values[0]);
            text != nullptr && text->size() <= Utility::kFormatLimit && out != *text) {
            QelFuzz::fail("format did not insert a text value unchanged");
        }
    }
}

void checkSplit(const std::string& text, const std::string& separators) {
    std::vector<std::string> pieces{"left over"};
    Utility::split(&pieces, text, separators);
    for (const std::string& piece : pieces) {
        if (!separators.empty() && piece.find_first_of(separators) != std::string::npos) {
            QelFuzz::fail("split left a separator inside a piece");
        }
    }
    if (text.empty() && !pieces.empty()) {
        QelFuzz::fail("split of an empty text gave pieces");
    }
    if (separators.size() == 1 && !text.empty()) {
        std::string joined;
        for (size_t i = 0; i < pieces.size(); ++i) {
            joined += (i ? separators : "") + pieces[i];
        }
        if (joined != text && joined + separators != text) {
            QelFuzz::fail("split pieces do not join back into the text");
        }
    }
}

void checkReplace(const std::string& text, const std::string& search, const std::string& replacement) {
    const std::string out = Utility::replace(text, search, replacement);
    if (search.empty()) {
        if (out != text) {
            QelFuzz::fail("replace of an empty search text changed the text");
        }
        return;
    }
    const size_t count = countOccurrences(text, search);
    if (out.size() != text.size() - count * search.size() + count * replacement.size()) {
        QelFuzz::fail("replace did not replace each non-overlapping occurrence exactly once");
    }
    if (Utility::replace(text, search, search) != text) {
        QelFuzz::fail("replacing a text by itself changed it");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> pieces = QelFuzz::splitInput(data, size);
    const std::string& text = pieces[0];
    std::vector<Value> values;
    for (size_t i = 1; i < pieces.size() && values.size() < 4; ++i) {
        values.push_back(valueOf(pieces[i]));
    }
    checkFormat(text, values);

    const std::string second = pieces.size() > 1 ? pieces[1] : std::string(",");
    const std::string third = pieces.size() > 2 ? pieces[2] : std::string();
    checkSplit(text, second);
    checkSplit(text, ",");
    checkReplace(text, second, third);
    return 0;
}
