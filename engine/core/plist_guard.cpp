/*
 * Scans raw property-list bytes and answers with a reason to refuse them, or with an empty string.
 * checkXml tests the encoding first and then walks the tags with a depth counter, while
 * checkBinary lets BinaryDocument decode the layout and follows the object references depth first.
 * BinaryDocument's readTrailer must succeed before readObject or readRef is called, because those
 * two rely on the widths, count and table position it has tested. locateXmlBreak does a separate
 * walk with a stack of open elements, to word a message about badly nested XML. Nothing changes
 * the input or is kept between calls.
 */
#include "engine/core/plist_guard.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace eng::plist_guard {
namespace {

// Both the XML and the binary check return this text, so the limit reads the same for either
// format.
const std::string kTooDeep = "containers nested deeper than " + std::to_string(kMaxDepth) + " levels";

// Lines count from 1, and at may equal the size of the text. Each call counts from the start, so
// callers use it only when building a message.
std::size_t lineOf(const char* text, std::size_t at) {
    return 1 + static_cast<std::size_t>(std::count(text, text + at, '\n'));
}

// Compares the bytes directly, so the answer does not depend on the locale as isspace would.
bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result points into the caller's buffer and is empty when the text is all blanks.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isXmlSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isXmlSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Whether the text of an <integer> fits 64 signed bits, read as libplist reads it
// (decimal, or hexadecimal after "0x"); text that is no number is the parser's to refuse.
bool fitsInt64(std::string_view text) {
    const std::string s(trimmed(text));
    // Steps over one sign so that "-0x10" is still recognised as hexadecimal.
    std::size_t at = s.empty() || (s[0] != '-' && s[0] != '+') ? 0 : 1;
    // Base 10 is named outright because base 0 would read a leading zero as octal, turning "010"
    // into 8.
    const int base = s.size() > at + 1 && s[at] == '0' && (s[at + 1] == 'x' || s[at + 1] == 'X') ? 16 : 10;
    // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // refuse a good number. "9223372036854775808", one past the largest value, sets it.
    errno = 0;
    std::strtoll(s.c_str(), nullptr, base);
    return errno != ERANGE;
}

// Most significant byte first: the bytes 01 02 give 258. A width above 8 would push the leading
// bytes out of the result.
std::uint64_t readBE(const std::uint8_t* p, int width) {
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i) v = v << 8 | p[i];
    return v;
}

// The layout of one binary document, from its 32-byte trailer.
class BinaryDocument {
public:
    // Keeps the pointer without copying, so the bytes must outlive this object.
    BinaryDocument(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // Why the trailer or the offset table is unusable, or "".
    std::string readTrailer() {
        constexpr std::size_t kHeader = 8, kTrailer = 32;
        // 41 bytes is the least that can hold the header, one byte of content and the trailer. It
        // also keeps the trailer pointer below from landing before the data.
        if (size_ < kHeader + 1 + kTrailer) return "too short";
        const std::uint8_t* t = data_ + size_ - kTrailer;
        offsetWidth_ = t[6];
        refWidth_ = t[7];
        count_ = readBE(t + 8, 8);
        top_ = readBE(t + 16, 8);
        tableAt_ = readBE(t + 24, 8);
        const std::uint64_t tableEnd = size_ - kTrailer;
        // Must come before the table test, which divides by offsetWidth_. The upper bound of 8
        // keeps every later readBE within 64 bits.
        if (offsetWidth_ < 1 || offsetWidth_ > 8 || refWidth_ < 1 || refWidth_ > 8) return "bad offset or reference width";
        if (count_ == 0 || top_ >= count_) return "bad object count";
        // Dividing the room by the width avoids count_ * offsetWidth_, which a huge count could
        // wrap to a small number. It also keeps count_ below the file size, which bounds what
        // checkBinary allocates.
        if (tableAt_ < kHeader || tableAt_ > tableEnd || count_ > (tableEnd - tableAt_) / offsetWidth_)
            return "offset table outside the file";
        return "";
    }

    std::uint64_t getCount() const { return count_; }
    std::uint64_t getTop() const { return top_; }

    // One object as the check needs it: where a container's references lie.
    struct Object {
        bool container = false;
        std::uint64_t refsAt = 0;
        std::uint64_t refCount = 0; // a dictionary's keys and then its values
    };

    // Reads object index; "" or why it is malformed (or holds U+0000).
    std::string readObject(std::uint64_t index, Object& out) const {
        // index must be below count_; readTrailer has shown that this many offsets fit in the
        // table.
        const std::uint64_t at = readBE(data_ + tableAt_ + index * offsetWidth_, offsetWidth_);
        // Objects lie between the header and the offset table.
        if (at < 8 || at >= tableAt_) return "object " + std::to_string(index) + " lies outside the object area";
        const std::uint8_t marker = data_[at];
        const int type = marker >> 4;
        out = Object{};
        if (marker == 0x14) { // a 16-byte integer, of which libplist keeps the low half
            if (at + 17 > tableAt_) return "object " + std::to_string(index) + " runs past the object area";
            const std::uint64_t high = readBE(data_ + at + 1, 8), low = readBE(data_ + at + 9, 8);
            // The high half must be pure sign extension of the low half. High 0 with low 2^63 is
            // refused, since the low half alone would read as a negative number.
            const bool fits = (high == 0 && low >> 63 == 0) || (high == ~std::uint64_t{0} && low >> 63 == 1);
            if (!fits) return "integer at byte " + std::to_string(at) + " is beyond the 64-bit range";
            return "";
        }
        // Other types hold no references and no text to search, so they stay leaves.
        if (type != 0x5 && type != 0x6 && type != 0xA && type != 0xC && type != 0xD) return "";
        std::uint64_t count = 0, bodyAt = 0;
        if (!readCount(at, marker & 0xF, count, bodyAt)) return "object " + std::to_string(index) + " has a bad length";
        // Cannot go below zero, because readCount succeeds only with bodyAt at or before the
        // table.
        const std::uint64_t room = tableAt_ - bodyAt;
        // Bytes per counted element: one per ASCII character, two per UTF-16 unit, and a key
        // reference plus a value reference per dictionary entry. With 2-byte references, a
        // dictionary of 3 entries needs 12 bytes.
        const std::uint64_t unit = type == 0x5 ? 1 : type == 0x6 ? 2 : type == 0xD ? 2u * refWidth_ : refWidth_;
        if (count > room / unit) return "object " + std::to_string(index) + " runs past the object area";
        const std::uint8_t* body = data_ + bodyAt;
        if (type == 0x5 && std::memchr(body, 0, count))
            return "string at byte " + std::to_string(at) + " holds U+0000 (NUL)";
        // Both bytes of a unit must be zero, since ordinary Latin text in UTF-16 has a zero high
        // byte in each unit.
        if (type == 0x6)
            for (std::uint64_t i = 0; i < count; ++i)
                if (body[2 * i] == 0 && body[2 * i + 1] == 0)
                    return "string at byte " + std::to_string(at) + " holds U+0000 (NUL)";
        if (type == 0xA || type == 0xC || type == 0xD) {
            out.container = true;
            out.refsAt = bodyAt;
            // Doubling cannot overflow, as the room test above has already bounded count.
            out.refCount = type == 0xD ? 2 * count : count;
        }
        return "";
    }

    // The object named by reference i of a container, or count_ when out of range.
    std::uint64_t readRef(const Object& o, std::uint64_t i) const {
        // No bounds test is needed while i stays below refCount, because readObject has checked
        // that all the references end before the offset table.
        const std::uint64_t ref = readBE(data_ + o.refsAt + i * refWidth_, refWidth_);
        return ref < count_ ? ref : count_;
    }

private:
    // A length up to 14 sits in the marker; larger ones follow it as an integer object.
    bool readCount(std::uint64_t at, int info, std::uint64_t& count, std::uint64_t& bodyAt) const {
        if (info != 0xF) {
            count = static_cast<std::uint64_t>(info);
            bodyAt = at + 1;
            return bodyAt <= tableAt_;
        }
        if (at + 2 > tableAt_) return false;
        const std::uint8_t m = data_[at + 1];
        // The length must itself be an integer object of 1, 2, 4 or 8 bytes. The bytes 5F 10 14
        // describe a string of 20 characters whose body starts three bytes after the marker.
        if ((m >> 4) != 0x1 || (m & 0xF) > 3) return false;
        const int width = 1 << (m & 0xF);
        if (at + 2 + static_cast<std::uint64_t>(width) > tableAt_) return false;
        count = readBE(data_ + at + 2, width);
        bodyAt = at + 2 + static_cast<std::uint64_t>(width);
        return true;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    int offsetWidth_ = 0, refWidth_ = 0;
    std::uint64_t count_ = 0, top_ = 0, tableAt_ = 0;
};

} // namespace

bool isValidUtf8(const char* text, std::size_t size, std::size_t* badAt) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (i < size) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // Allowed range of the second byte narrows for the lead bytes that could
        // otherwise spell overlong forms, surrogates or code points past U+10FFFF.
        int more = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) more = 1;
        else if (c == 0xE0) more = 2, lo = 0xA0;
        else if (c == 0xED) more = 2, hi = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF) more = 2;
        else if (c == 0xF0) more = 3, lo = 0x90;
        else if (c == 0xF4) more = 3, hi = 0x8F;
        else if (c >= 0xF1 && c <= 0xF3) more = 3;
        // more stays 0 for stray continuation bytes and for leads that are never valid, such as C0
        // or F5. The size test comes before the bytes are read: E2 82 at the end of the text needs
        // three bytes and has two.
        bool ok = more > 0 && size - i > static_cast<std::size_t>(more);
        if (ok) ok = s[i + 1] >= lo && s[i + 1] <= hi;
        for (int k = 2; ok && k <= more; ++k) ok = s[i + k] >= 0x80 && s[i + k] <= 0xBF;
        if (!ok) {
            // Reports the lead byte of the broken sequence, not the byte that broke it: for "ab"
            // followed by E2 28 this is 2.
            if (badAt) *badAt = i;
            return false;
        }
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

std::string checkXml(const std::uint8_t* data, std::size_t size) {
    const char* chars = reinterpret_cast<const char*>(data);
    std::size_t bad = 0;
    if (!isValidUtf8(chars, size, &bad)) return "line " + std::to_string(lineOf(chars, bad)) + ": text is not valid UTF-8";

    // Counts open <array> and <dict> elements; comments, character data, processing
    // instructions and the document type can hold '<' that opens nothing. Whatever
    // does not scan (an unterminated comment) is left for the parser to refuse.
    const std::string_view text(chars, size);
    int depth = 0;
    std::string_view lastKey; // names the value that follows in messages
    std::size_t pos = 0;
    // Moves pos just past the terminator, or leaves it alone and returns false when there is none.
    auto skipPast = [&](std::string_view end) {
        const std::size_t e = text.find(end, pos);
        if (e == std::string_view::npos) return false;
        pos = e + end.size();
        return true;
    };
    while ((pos = text.find('<', pos)) != std::string_view::npos) {
        const std::string_view rest = text.substr(pos);
        if (rest.starts_with("<!--")) {
            if (!skipPast("-->")) break;
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            if (!skipPast("]]>")) break;
            continue;
        }
        if (rest.starts_with("<?")) {
            if (!skipPast("?>")) break;
            continue;
        }
        std::size_t e = pos + 1;
        if (rest.starts_with("<!")) { // a document type's internal subset may hold '>'
            // In <!DOCTYPE plist [<!ENTITY a "b">]> the first '>' is met with brackets at 1 and
            // passed over; the last one ends the declaration.
            int brackets = 0;
            for (; e < size; ++e) {
                if (text[e] == '[') ++brackets;
                else if (text[e] == ']') --brackets;
                else if (text[e] == '>' && brackets <= 0) break;
            }
            if (e >= size) break;
            pos = e + 1;
            continue;
        }
        const bool closing = rest.size() > 1 && rest[1] == '/';
        const std::size_t nameAt = pos + (closing ? 2 : 1);
        std::size_t nameEnd = nameAt;
        while (nameEnd < size && !isXmlSpace(text[nameEnd]) && text[nameEnd] != '>' && text[nameEnd] != '/') ++nameEnd;
        const std::string_view name = text.substr(nameAt, nameEnd - nameAt);
        // A '>' inside a quoted attribute value does not end the tag, so the open quote character
        // is remembered until it recurs.
        char quote = 0;
        for (e = nameEnd; e < size; ++e) {
            const char c = text[e];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        if (e >= size) break;
        const bool selfClosing = !closing && text[e - 1] == '/';
        const bool opens = !closing && !selfClosing;
        if ((name == "array" || name == "dict") && !selfClosing) {
            // Stops at zero so that stray closing tags cannot drive the count negative and let
            // later containers nest past the limit.
            if (closing) depth = std::max(0, depth - 1);
            else if (++depth > kMaxDepth) return kTooDeep;
        }
        pos = e + 1;
        if (opens && (name == "key" || name == "integer")) {
            // With no further '<', find returns npos and min brings it back to the end of the
            // text.
            const std::size_t textEnd = std::min(text.find('<', pos), size);
            const std::string_view content = text.substr(pos, textEnd - pos);
            if (name == "key") {
                // Stays set until the next key, so an integer inside an array is reported under
                // the key that came before the array.
                lastKey = content;
            } else if (!fitsInt64(content)) {
                return "line " + std::to_string(lineOf(chars, pos)) + ": " +
                       (lastKey.empty() ? "" : "key '" + std::string(lastKey) + "': ") + "integer " +
                       std::string(trimmed(content)) + " is beyond the 64-bit range";
            }
        }
    }
    return "";
}

std::string locateXmlBreak(const std::uint8_t* data, std::size_t size) {
    const char* chars = reinterpret_cast<const char*>(data);
    const std::string_view text(chars, size);
    auto line = [&](std::size_t at) { return "line " + std::to_string(lineOf(chars, at)); };
    struct Open {
        std::string_view name;
        // Offset of the '<', turned into a line number only if a message needs it.
        std::size_t at;
    };
    std::vector<Open> open;
    std::size_t pos = 0;
    while ((pos = text.find('<', pos)) != std::string_view::npos) {
        const std::string_view rest = text.substr(pos);
        std::string_view end = ">";
        if (rest.starts_with("<!--")) end = "-->";
        else if (rest.starts_with("<![CDATA[")) end = "]]>";
        else if (rest.starts_with("<?")) end = "?>";
        const std::size_t close = text.find(end, pos + 1);
        if (close == std::string_view::npos) {
            return line(pos) + ": " + (end == ">" ? std::string("a tag is not closed") : "'" + std::string(rest.substr(0, 4)) + "' is not closed");
        }
        if (end != ">" || rest.starts_with("<!")) {
            pos = close + end.size();
            continue;
        }
        const bool closing = rest.size() > 1 && rest[1] == '/';
        const std::size_t nameAt = pos + (closing ? 2 : 1);
        std::size_t nameEnd = nameAt;
        while (nameEnd < close && !isXmlSpace(text[nameEnd]) && text[nameEnd] != '/') ++nameEnd;
        const std::string_view name = text.substr(nameAt, nameEnd - nameAt);
        if (closing) {
            // Must precede the use of open.back(), which is undefined on an empty vector.
            if (open.empty()) return line(pos) + ": </" + std::string(name) + "> closes nothing";
            if (open.back().name != name)
                return line(pos) + ": </" + std::string(name) + "> closes <" + std::string(open.back().name) +
                       "> opened on " + line(open.back().at);
            open.pop_back();
        } else if (text[close - 1] != '/') {
            open.push_back({name, pos});
        }
        pos = close + 1;
    }
    // Names the innermost element still open, which is the last one pushed.
    if (!open.empty())
        return line(size) + ": the file ends inside <" + std::string(open.back().name) + "> opened on " + line(open.back().at);
    return "";
}

std::string checkBinary(const std::uint8_t* data, std::size_t size) {
    BinaryDocument doc(data, size);
    if (std::string why = doc.readTrailer(); !why.empty()) return "malformed binary property list: " + why;
    const std::uint64_t count = doc.getCount();

    // Depth-first from the top object with an explicit stack, so that the check itself
    // cannot overflow; each object is read once, and shared ones are folded in from
    // what is known of them (their depth and the values they expand to).
    enum : std::uint8_t { kUnseen, kOpen, kDone };
    std::vector<std::uint8_t> state(count, kUnseen);
    // Levels of containers from this object down, itself included; leaves keep 0. The limit tests
    // below keep it far within 16 bits.
    std::vector<std::uint16_t> depth(count, 0);
    std::vector<std::uint64_t> values(count, 0);
    struct Frame {
        std::uint64_t index;
        BinaryDocument::Object object;
        std::uint64_t next = 0;
        int deepestChild = 0;
        std::uint64_t valueSum = 0;
    };
    std::vector<Frame> stack;
    // Totals are capped at one past the limit, so repeated doubling through shared objects cannot
    // wrap around and look small.
    const std::uint64_t kTooMany = kMaxBinaryValues + 1;
    // The child must be finished first, since its depth and values are final only then. An array
    // naming one 3-leaf array twice adds 4 and 4, and ends at 9 with itself.
    auto fold = [&](Frame& parent, std::uint64_t child) {
        parent.deepestChild = std::max<int>(parent.deepestChild, depth[child]);
        parent.valueSum = std::min(kTooMany, parent.valueSum + values[child]);
    };
    // Reads an unseen object: a leaf is done at once, a container is opened.
    auto open = [&](std::uint64_t index) -> std::string {
        BinaryDocument::Object o;
        if (std::string why = doc.readObject(index, o); !why.empty()) return why;
        if (!o.container) {
            state[index] = kDone;
            values[index] = 1;
            return "";
        }
        // The stack holds the containers around this one, so 512 already open leaves no level for
        // another.
        if (stack.size() >= static_cast<std::size_t>(kMaxDepth)) return kTooDeep;
        state[index] = kOpen;
        stack.push_back(Frame{index, o});
        return "";
    };

    const std::uint64_t top = doc.getTop();
    if (std::string why = open(top); !why.empty()) return why;
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next < f.object.refCount) {
            // Advances before the child is opened, so this container resumes at its next reference
            // once the child is finished.
            const std::uint64_t child = doc.readRef(f.object, f.next++);
            if (child >= count) return "malformed binary property list: a reference names no object";
            // An open object is on the stack and therefore an ancestor of this reference, which
            // makes a cycle. A finished one is merely shared.
            if (state[child] == kOpen) return "malformed binary property list: an object contains itself";
            if (state[child] == kUnseen) {
                if (std::string why = open(child); !why.empty()) return why;
                // A container opened just now is folded into its parent when it is popped; a leaf
                // is already done and falls through to the fold here.
                if (state[child] == kOpen) continue; // f may have moved with the stack
            }
            Frame& parent = stack.back();
            fold(parent, child);
            // A shared container may have been measured at a shallower place. One of depth 300
            // reached with 213 containers open would make 513 levels.
            if (depth[child] + stack.size() > static_cast<std::size_t>(kMaxDepth)) return kTooDeep;
            if (parent.valueSum >= kTooMany) break;
            continue;
        }
        // Copied out because f dangles after pop_back.
        const std::uint64_t index = f.index;
        depth[index] = static_cast<std::uint16_t>(f.deepestChild + 1);
        values[index] = std::min(kTooMany, f.valueSum + 1);
        state[index] = kDone;
        stack.pop_back();
        if (!stack.empty()) {
            fold(stack.back(), index);
            // The stack no longer includes the finished container, so its own level is counted
            // once, through depth.
            if (depth[index] + stack.size() > static_cast<std::size_t>(kMaxDepth)) return kTooDeep;
            if (stack.back().valueSum >= kTooMany) break;
        }
    }
    // A non-empty stack means the loop stopped early on the value limit. The second test catches a
    // top container whose contents come to exactly 4194304, where counting the container itself
    // goes one over.
    if (!stack.empty() || values[top] > kMaxBinaryValues)
        return "shared objects expand to more than " + std::to_string(kMaxBinaryValues) + " values";
    return "";
}

} // namespace eng::plist_guard
