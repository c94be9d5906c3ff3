#include "params/param_file.h"

#include "params/decimal_text.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <random>
#include <system_error>

namespace tramvelo {
namespace {

namespace fs = std::filesystem;

std::string reason(int err) {
    return std::generic_category().message(err);
}

std::string fileDetail(const fs::path& file, const std::string& why) {
    return file.string() + ": " + why;
}

FileErrorKind openErrorKind(int err, FileErrorKind otherwise) noexcept {
    switch (err) {
    case ENOENT:
        return FileErrorKind::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileErrorKind::AccessDenied;
    default:
        return otherwise;
    }
}

// Closes the file on every path out of a function.
struct FileCloser {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

constexpr int kEnd = -1; // end of input, as from std::getc

// A field as it may be quoted in a message: bytes outside printable ASCII become "?".
std::string printable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c < 0x20 || c > 0x7e) {
            c = '?';
        }
    }
    return out;
}

bool isBlank(int c) noexcept {
    return c == ' ' || c == '\t';
}

// The field reader, over any source of characters that returns kEnd at the end.
// A field ends at "," or at a line end; CR counts as part of a line end only right before
// LF, so a stray CR inside a field makes it a bad number.
template <class Source>
ReadResult readFields(Source& src) {
    std::array<std::optional<double>, 5> values;
    bool afterComma = false; // an end of input right after "," still closes an empty field
    for (std::size_t i = 0; i < values.size(); ++i) {
        char field[kMaxFieldLength];
        std::size_t length = 0;
        bool blankAfterText = false;
        int c = src.get();
        if (!src.ok()) {
            return src.error();
        }
        if (c == kEnd && !afterComma) {
            return FileError{FileErrorKind::PastEndOfFile,
                             "the file holds " + std::to_string(i) + " of the 5 values"};
        }
        for (;; c = src.get()) {
            if (c == kEnd || c == ',' || c == '\n') {
                break;
            }
            if (c == '\r') {
                const int next = src.get();
                if (next == '\n') {
                    c = next;
                    break;
                }
                if (!src.ok()) {
                    return src.error();
                }
                return FileError{FileErrorKind::BadNumber,
                                 "value " + std::to_string(i + 1) + " holds a stray CR"};
            }
            if (isBlank(c)) {
                blankAfterText = length > 0;
                continue;
            }
            if (blankAfterText || length == kMaxFieldLength) {
                return FileError{FileErrorKind::BadNumber,
                                 "value " + std::to_string(i + 1) + " is not a number"};
            }
            field[length++] = static_cast<char>(c);
        }
        if (!src.ok()) {
            return src.error();
        }
        afterComma = c == ',';
        if (length == 0) {
            continue; // empty field: empty value
        }
        const auto number = parseFileNumber(std::string_view(field, length));
        if (!number) {
            return FileError{FileErrorKind::BadNumber, "value " + std::to_string(i + 1) +
                                                           " is not a number: \"" +
                                                           printable({field, length}) + "\""};
        }
        values[i] = *number;
    }
    return ParamValues{values[0], values[1], values[2], values[3], values[4]};
}

struct TextSource {
    std::string_view text;
    std::size_t pos = 0;
    int get() noexcept {
        return pos < text.size() ? static_cast<unsigned char>(text[pos++]) : (++pos, kEnd);
    }
    bool ok() const noexcept { return true; }
    FileError error() const { return {}; }
};

struct StreamSource {
    std::FILE* f;
    const fs::path& file;
    int get() noexcept { return std::getc(f); }
    bool ok() const noexcept { return !std::ferror(f); }
    FileError error() const {
        const int err = errno;
        return FileError{FileErrorKind::ReadFailed, fileDetail(file, reason(err))};
    }
};

void appendValue(std::string& out, const std::optional<double>& v) {
    if (v) {
        out += spellDecimal(*v);
    }
}

bool finiteOrEmpty(const std::optional<double>& v) noexcept {
    return !v || std::isfinite(*v);
}

// A name beside the file that no other writer uses: the file name, ".tmp-" and 64 random
// bits. Created exclusively ("x"), so an existing file is never reused.
fs::path temporaryName(const fs::path& target) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(random()));
    fs::path tmp = target;
    tmp += ".tmp-";
    tmp += hex;
    return tmp;
}

} // namespace

ReadResult parseParamText(std::string_view text, std::size_t* consumed) {
    TextSource src{text};
    ReadResult result = readFields(src);
    if (consumed) {
        *consumed = std::min(src.pos, text.size());
    }
    return result;
}

ReadResult bacaData(const fs::path& file) {
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (st.type() == fs::file_type::not_found) {
        return FileError{FileErrorKind::NotFound, file.string()};
    }
    if (ec && ec.value() == EACCES) {
        return FileError{FileErrorKind::AccessDenied, fileDetail(file, ec.message())};
    }
    // A directory or a pipe of that name: refuse it before opening, a pipe would block.
    if (!ec && st.type() != fs::file_type::regular) {
        return FileError{FileErrorKind::ReadFailed, fileDetail(file, "not a regular file")};
    }
    errno = 0;
    FilePtr f(std::fopen(file.c_str(), "rb"));
    if (!f) {
        const int err = errno;
        return FileError{openErrorKind(err, FileErrorKind::ReadFailed),
                         fileDetail(file, reason(err))};
    }
    StreamSource src{f.get(), file};
    return readFields(src);
}

std::string paramFileText(const ParamValues& v) {
    std::string out;
    out.reserve(64);
    appendValue(out, v.b);
    out += ',';
    appendValue(out, v.d);
    out += ',';
    appendValue(out, v.As);
    out += "\r\n";
    appendValue(out, v.fy);
    out += ',';
    appendValue(out, v.fc);
    out += "\r\n";
    return out;
}

std::optional<FileError> saveData(const ParamValues& values, const fs::path& file) {
    if (!finiteOrEmpty(values.b) || !finiteOrEmpty(values.d) || !finiteOrEmpty(values.As) ||
        !finiteOrEmpty(values.fy) || !finiteOrEmpty(values.fc)) {
        return FileError{FileErrorKind::BadNumber, "refusing to write a value that is not finite"};
    }
    const std::string bytes = paramFileText(values);

    std::error_code ec;
    // Replace what the link points to, not the link. One lstat answers both questions for
    // the usual plain file; only a link costs a second look.
    fs::path target = file;
    fs::file_status old = fs::symlink_status(file, ec);
    if (fs::is_symlink(old)) {
        target = fs::weakly_canonical(file, ec);
        if (ec) {
            return FileError{FileErrorKind::WriteFailed, fileDetail(file, ec.message())};
        }
        old = fs::status(target, ec);
    }
    const bool replacing = old.type() != fs::file_type::not_found && !ec;
    if (replacing) {
        if (old.type() != fs::file_type::regular) {
            return FileError{FileErrorKind::WriteFailed, fileDetail(file, "not a regular file")};
        }
        // A file the user may not write is not to be replaced behind their back, although
        // the directory would allow the rename. "r+" opens for writing without truncating.
        errno = 0;
        FilePtr probe(std::fopen(target.c_str(), "r+b"));
        if (!probe) {
            const int err = errno;
            return FileError{openErrorKind(err, FileErrorKind::WriteFailed),
                             fileDetail(file, reason(err))};
        }
    }

    fs::path tmp;
    FilePtr out;
    for (int attempt = 0; attempt < 8 && !out; ++attempt) {
        tmp = temporaryName(target);
        errno = 0;
        out.reset(std::fopen(tmp.c_str(), "wbx"));
        if (!out && errno != EEXIST) {
            break;
        }
    }
    if (!out) {
        const int err = errno;
        return FileError{openErrorKind(err, FileErrorKind::WriteFailed),
                         fileDetail(file, "cannot create a file beside it: " + reason(err))};
    }
    // Unbuffered: the bytes are few and ready, and a buffer would first cost an fstat.
    std::setvbuf(out.get(), nullptr, _IONBF, 0);
    auto fail = [&](int err) {
        out.reset();
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return FileError{FileErrorKind::WriteFailed, fileDetail(file, reason(err))};
    };
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size() ||
        std::fflush(out.get()) != 0) {
        return fail(errno);
    }
    errno = 0;
    if (std::fclose(out.release()) != 0) {
        return fail(errno);
    }
    if (replacing) {
        fs::permissions(tmp, old.permissions(), fs::perm_options::replace, ec);
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        return fail(ec.value());
    }
    return std::nullopt;
}

} // namespace tramvelo
