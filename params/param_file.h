#pragma once

#include "params/file_error.h"
#include "params/param_values.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace tramvelo {

// The parameter file, opened relative to the working directory.
inline constexpr std::string_view kParamFileName = "default.txt";

// The longest field the reader accepts, blanks around it not counted. The writer never
// produces more than 24 characters; the bound keeps a file of garbage from being loaded
// into memory.
inline constexpr std::size_t kMaxFieldLength = 64;

using ReadResult = std::variant<ParamValues, FileError>;

// Reads the five values: b, d, As, then fy, fc. The file is a stream of fields, each ended
// by ",", a line end (CR LF or LF) or the end of the file; blanks (spaces, tabs) around a
// field are ignored, an empty field gives an empty value, and anything after the fifth
// field is never read. Errors: NotFound, AccessDenied, ReadFailed (also for a directory or
// another non-regular file of that name), PastEndOfFile (fewer than five fields) and
// BadNumber (a field that is not a plain decimal number, or one out of a double's range).
//
// Reads at most the five fields and their separators, in a fixed-size buffer; never
// changes the file. Throws nothing but std::bad_alloc.
ReadResult bacaData(const std::filesystem::path& file = kParamFileName);

// The same reading rules over text in memory. When consumed is given it receives how many
// characters the reader took, up to and including the separator after the fifth field.
ReadResult parseParamText(std::string_view text, std::size_t* consumed = nullptr);

// The exact bytes of the file for these values: "b,d,As" CR LF "fy,fc" CR LF, each number
// in the shortest plain decimal that reads back to the same double, an empty value as
// nothing. Values must be finite.
std::string paramFileText(const ParamValues& values);

// Replaces the file with the five values. The bytes go to a new file beside it, which is
// then renamed over the old one: a failed write leaves the previous file as it was, byte
// for byte, with nothing beside it. An existing file keeps its permission bits, and its
// owner and group where the process may give them (as root); one that the user may not
// write is AccessDenied and stays untouched. A symbolic link is followed and kept, through
// any chain of links: the file at its end is replaced, or created when it does not exist
// (a dangling link), and the new file then lies beside that end, not beside the link. A
// value that is not finite is refused (BadNumber) and nothing is written.
//
// Returns nothing on success. Throws nothing but std::bad_alloc.
std::optional<FileError> saveData(const ParamValues& values,
                                  const std::filesystem::path& file = kParamFileName);

// Removes what saves that were killed before their rename left beside the file (or beside
// the end of its links): the new files that no running save still holds. The files of a
// save in progress, in this process or another, are kept, and so is anything else.
// Best effort, reports nothing. Throws nothing but std::bad_alloc.
void removeSaveLeftovers(const std::filesystem::path& file = kParamFileName);

} // namespace tramvelo
