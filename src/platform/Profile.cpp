#include "platform/Profile.h"
#include "platform/system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

// ---- text escapes: the file stays printable ASCII whatever the bytes -----

bool NeedsEscape(unsigned char c)
{
    return c < 0x20 || c >= 0x7F || c == '\\' || c == '=' || c == '[' || c == ']' || c == ';'
           || c == '#';
}

std::string Escape(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (NeedsEscape(c)) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool Unescape(const std::string& text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 4 > text.size() || text[i + 1] != 'x')
            return false;
        const int hi = HexValue(text[i + 2]), lo = HexValue(text[i + 3]);
        if (hi < 0 || lo < 0)
            return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 3;
    }
    return true;
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

bool ParseInt(const std::string& text, int32_t& value)
{
    if (text.empty() || text.size() > 11)
        return false;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative)
        i = 1;
    if (i == text.size())
        return false;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
    }
    if (negative)
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

// ---- the file as lines ----------------------------------------------------

struct Line {
    enum Kind { Other, Section, Entry } kind = Other;
    std::string name;  // section name or key, unescaped
    std::string value; // an entry's encoded value ("i:12", "s:...")
    std::string text;  // the line as it is in the file
};

bool IsBlank(const Line& line)
{
    return line.text.empty() || line.text == "\r";
}

std::string EntryText(const std::string& key, const std::string& encoded)
{
    return Escape(key) + "=" + encoded;
}

Line ParseLine(const std::string& raw)
{
    Line line;
    line.text = raw;
    if (raw.empty() || raw[0] == ';' || raw[0] == '#')
        return line;
    if (raw[0] == '[') {
        if (raw.size() >= 2 && raw.back() == ']'
            && Unescape(raw.substr(1, raw.size() - 2), line.name))
            line.kind = Line::Section;
        return line;
    }
    const auto eq = raw.find('=');
    if (eq == std::string::npos || !Unescape(raw.substr(0, eq), line.name))
        return line;
    const std::string value = raw.substr(eq + 1);
    if (value.size() >= 2 && (value[0] == 'i' || value[0] == 's') && value[1] == ':') {
        line.kind = Line::Entry;
        line.value = value;
    }
    return line;
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadLines(const std::string& path, std::vector<Line>& lines)
{
    lines.clear();
    if (path.empty())
        return ReadResult::Failed;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    std::string data;
    char buf[8192];
    std::size_t n;
    bool tooLarge = false;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (data.size() + n > Profile::kMaxFileSize) {
            tooLarge = true;
            break;
        }
        data.append(buf, n);
    }
    const bool error = std::ferror(f) != 0;
    std::fclose(f);
    if (tooLarge || error)
        return ReadResult::Failed;
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t end = data.find('\n', start);
        if (end == std::string::npos)
            end = data.size();
        // A line is written back as it was read, so that dropping a carriage
        // return cannot turn the line before it into another section header.
        const std::string raw = data.substr(start, end - start);
        const bool crlf = !raw.empty() && raw.back() == '\r';
        Line line = ParseLine(crlf ? raw.substr(0, raw.size() - 1) : raw);
        line.text = raw;
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return ReadResult::Ok;
}

// The first entry of the key in the first section of that name.
const Line* Find(const std::vector<Line>& lines, const std::string& section, const std::string& key)
{
    bool inSection = false;
    for (const Line& line : lines) {
        if (line.kind == Line::Section) {
            if (inSection)
                return nullptr;
            inSection = SameName(line.name, section);
        } else if (inSection && line.kind == Line::Entry && SameName(line.name, key)) {
            return &line;
        }
    }
    return nullptr;
}

bool MakeDirectories(const std::string& dir)
{
    if (dir.empty())
        return true;
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const auto slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(dir.substr(0, slash)))
        return false;
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// Replaced whole and private to its user (a symbolic link's file in its
// place; a device or FIFO written through).
bool ReplaceFile(const std::string& path, const std::string& data)
{
    return ReplaceFileAtomically(path, std::vector<std::uint8_t>(data.begin(), data.end()), nullptr, 0600);
}

class FileLock {
public:
    explicit FileLock(const std::string& path)
    {
        m_fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

bool IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".."
           && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool IsAbsolute(const char* p)
{
    return p != nullptr && p[0] == '/';
}

} // namespace

Profile::Profile(std::string path) : m_path(std::move(path)) {}

std::string Profile::DefaultPath(const std::string& application, const std::string& makerKey)
{
    if (!IsPlainName(application) || !IsPlainName(makerKey))
        return std::string();
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_CONFIG_HOME is to be ignored.
    if (IsAbsolute(xdg))
        base = xdg;
    else if (IsAbsolute(home))
        base = std::string(home) + "/.config";
    else
        return std::string();
    return base + "/halberd/" + makerKey + "/" + application + ".ini";
}

std::string Profile::GetPath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_path;
}

void Profile::SetPath(std::string path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_path = std::move(path);
}

int32_t Profile::GetInt(const std::string& section, const std::string& key, int32_t defaultValue) const
{
    std::vector<Line> lines;
    if (ReadLines(GetPath(), lines) != ReadResult::Ok)
        return defaultValue;
    const Line* line = Find(lines, section, key);
    int32_t value = 0;
    if (line == nullptr || line->value[0] != 'i' || !ParseInt(line->value.substr(2), value))
        return defaultValue;
    return value;
}

std::string Profile::GetString(const std::string& section, const std::string& key,
                               const std::string& defaultValue) const
{
    std::vector<Line> lines;
    if (ReadLines(GetPath(), lines) != ReadResult::Ok)
        return defaultValue;
    const Line* line = Find(lines, section, key);
    std::string value;
    if (line == nullptr || line->value[0] != 's' || !Unescape(line->value.substr(2), value))
        return defaultValue;
    return value;
}

bool Profile::WriteInt(const std::string& section, const std::string& key, int32_t value)
{
    return Write(section, key, "i:" + std::to_string(value));
}

bool Profile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    return Write(section, key, "s:" + Escape(value));
}

bool Profile::Write(const std::string& section, const std::string& key, const std::string& encoded)
{
    if (section.empty())
        return false;
    const std::string path = GetPath();
    if (path.empty())
        return false;
    const auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash)))
        return false;

    // One writer at a time, in this program and in others.
    std::lock_guard<std::mutex> guard(m_mutex);
    FileLock lock(path);
    if (!lock.Held())
        return false;

    std::vector<Line> lines;
    const ReadResult read = ReadLines(path, lines);
    if (read == ReadResult::Failed)
        return false;
    if (read == ReadResult::Missing) {
        Line header;
        header.text = std::string("; ") + kMakerKey + " profile";
        lines.push_back(header);
    }

    Line entry = ParseLine(EntryText(key, encoded));
    std::size_t sectionStart = lines.size(), insertAt = lines.size();
    bool replaced = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.kind == Line::Section) {
            if (sectionStart != lines.size())
                break;
            if (SameName(line.name, section)) {
                sectionStart = i;
                insertAt = i + 1;
            }
        } else if (sectionStart != lines.size()) {
            if (line.kind == Line::Entry && SameName(line.name, key)) {
                lines[i] = entry;
                replaced = true;
                break;
            }
            if (!IsBlank(line))
                insertAt = i + 1;
        }
    }
    if (!replaced) {
        if (sectionStart == lines.size()) {
            if (!lines.empty() && !IsBlank(lines.back()))
                lines.push_back(Line());
            Line header;
            header.text = "[" + Escape(section) + "]";
            header.kind = Line::Section;
            header.name = section;
            lines.push_back(header);
            insertAt = lines.size();
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    }

    std::string data;
    for (const Line& line : lines)
        data += line.text + "\n";
    if (data.size() > kMaxFileSize)
        return false;
    return ReplaceFile(path, data);
}

Profile& GetApplicationProfile()
{
    static Profile profile(Profile::DefaultPath("Halberd"));
    return profile;
}

} // namespace platform
