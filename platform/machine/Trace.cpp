/*
 * Writes traced calls as JSON objects, one per line. A TraceRecord opens its object with the time
 * and the call's name, its chained methods append one field each, and its destructor closes the
 * object and hands the line to the shared sink. A TraceList gathers array items in the same way,
 * to be added to a record as one field. An empty sink means tracing is off, and records and lists
 * made then gather nothing. openTraceFile installs a sink that writes to a file, and
 * closeTraceFile removes it and reports the first failure.
 */
#include "Trace.h"

#include "Clock.h"
#include "Utf.h"
#include "WholeFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace machine {
namespace {

TraceSink sink;
std::FILE* traceFile = nullptr;
std::string traceFileError; // why the trace file lost a line; empty while it is whole

void appendEscaped(std::string& out, std::string_view utf8) {
    out += '"';
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// JSON has no number for NaN or the infinities, so they are written as strings. Nine significant
// digits are enough to tell any two floats apart; a double may be rounded.
void appendReal(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += std::isnan(value) ? "\"nan\"" : (value > 0 ? "\"inf\"" : "\"-inf\"");
        return;
    }
    char number[32];
    std::snprintf(number, sizeof number, "%.9g", value);
    out += number;
}

template <typename Integer>
void appendIntegers(std::string& out, const Integer* values, std::size_t count) {
    out += '[';
    for (std::size_t i = 0; i < count; ++i) {
        // to_string promotes a std::uint8_t to int, so bytes come out as numbers and not as
        // characters.
        out += (i ? "," : "") + std::to_string(values[i]);
    }
    out += ']';
}

void appendReals(std::string& out, const float* values, std::size_t count) {
    out += '[';
    for (std::size_t i = 0; i < count; ++i) {
        if (i) {
            out += ',';
        }
        appendReal(out, values[i]);
    }
    out += ']';
}

} // namespace

void setTraceSink(TraceSink newSink) {
    sink = std::move(newSink);
}

bool traceEnabled() {
    return static_cast<bool>(sink);
}

// When the file can't be opened, the sink stays as it was.
bool openTraceFile(const std::string& path, std::string& error) {
    traceFile = openStreamedFile(path, error);
    if (traceFile == nullptr) {
        return false;
    }
    // An error left from an earlier file would make the new sink drop every line.
    traceFileError.clear();
    setTraceSink([](const std::string& line) {
        // Each line reaches the file at once, so a run that dies keeps what it traced; after the
        // first failure nothing more is written, and closing the file says why.
        if (!traceFileError.empty()) {
            return;
        }
        if (std::fputs(line.c_str(), traceFile) < 0 || std::fputc('\n', traceFile) == EOF ||
            std::fflush(traceFile) != 0) {
            traceFileError = std::strerror(errno);
        }
    });
    return true;
}

// Returns why the trace is incomplete, or an empty string when every line was written or no file
// was open. The sink goes first, so that no record can write to the closed file.
std::string closeTraceFile() {
    setTraceSink(nullptr);
    if (traceFile == nullptr) {
        return {};
    }
    // Closing can fail as well, but an earlier write error is kept, as it tells where the trace
    // broke off.
    if (std::fclose(traceFile) != 0 && traceFileError.empty()) {
        traceFileError = std::strerror(errno);
    }
    traceFile = nullptr;
    return traceFileError;
}

// Whether the record is active is settled here once: if a sink is installed during its lifetime,
// it still writes nothing, because its line has no beginning.
TraceRecord::TraceRecord(std::string_view call) : active(traceEnabled()) {
    if (!active) {
        return;
    }
    line = "{\"t\":" + std::to_string(nowMilliseconds()) + ",\"call\":";
    appendEscaped(line, call);
}

// The sink is tested again because it may have been removed since the constructor ran; calling an
// empty std::function throws, which in a destructor would end the program.
TraceRecord::~TraceRecord() {
    if (active && sink) {
        line += '}';
        sink(line);
    }
}

// The comma needs no condition, as the constructor has already written the t and call fields.
// Callers check active first.
void TraceRecord::key(std::string_view name) {
    line += ',';
    appendEscaped(line, name);
    line += ':';
}

TraceRecord& TraceRecord::integer(std::string_view name, std::int64_t value) {
    if (active) {
        key(name);
        line += std::to_string(value);
    }
    return *this;
}

TraceRecord& TraceRecord::real(std::string_view name, double value) {
    if (active) {
        key(name);
        appendReal(line, value);
    }
    return *this;
}

TraceRecord& TraceRecord::boolean(std::string_view name, bool value) {
    if (active) {
        key(name);
        line += value ? "true" : "false";
    }
    return *this;
}

TraceRecord& TraceRecord::text(std::string_view name, std::string_view utf8) {
    if (active) {
        key(name);
        appendEscaped(line, utf8);
    }
    return *this;
}

// The conversion to UTF-8 is done only for an active record, so it costs nothing while tracing is
// off.
TraceRecord& TraceRecord::text(std::string_view name, std::u16string_view utf16) {
    if (active) {
        key(name);
        appendEscaped(line, utf8FromUtf16(utf16));
    }
    return *this;
}

TraceRecord& TraceRecord::null(std::string_view name) {
    if (active) {
        key(name);
        line += "null";
    }
    return *this;
}

// Writes the four values in the order given, such as [0,0,240,320], or null for a null pointer.
TraceRecord& TraceRecord::rect(std::string_view name, const std::int32_t* ltrb) {
    if (!active) {
        return *this;
    }
    if (ltrb == nullptr) {
        return null(name);
    }
    key(name);
    line += '[';
    for (int i = 0; i < 4; ++i) {
        line += (i ? "," : "") + std::to_string(ltrb[i]);
    }
    line += ']';
    return *this;
}

TraceRecord& TraceRecord::words(std::string_view name, const std::uint32_t* values,
                                std::size_t count) {
    if (active) {
        key(name);
        appendIntegers(line, values, count);
    }
    return *this;
}

TraceRecord& TraceRecord::bytes(std::string_view name, const std::uint8_t* values,
                                std::size_t count) {
    if (active) {
        key(name);
        appendIntegers(line, values, count);
    }
    return *this;
}

TraceRecord& TraceRecord::reals(std::string_view name, const float* values, std::size_t count) {
    if (active) {
        key(name);
        appendReals(line, values, count);
    }
    return *this;
}

TraceRecord& TraceRecord::list(std::string_view name, const TraceList& values) {
    if (active) {
        key(name);
        line += values.json();
    }
    return *this;
}

TraceList::TraceList() : active(traceEnabled()) {
}

// Puts a comma before every item but the first. Empty items means that none was added yet, which
// holds because each item appends at least one character.
void TraceList::next() {
    if (!items.empty()) {
        items += ',';
    }
}

TraceList& TraceList::integer(std::int64_t value) {
    if (active) {
        next();
        items += std::to_string(value);
    }
    return *this;
}

TraceList& TraceList::real(double value) {
    if (active) {
        next();
        appendReal(items, value);
    }
    return *this;
}

TraceList& TraceList::null() {
    if (active) {
        next();
        items += "null";
    }
    return *this;
}

// The whole array becomes a single nested item: integer(7) followed by words of 1 and 2 leaves
// 7,[1,2] in items.
TraceList& TraceList::words(const std::uint32_t* values, std::size_t count) {
    if (active) {
        next();
        appendIntegers(items, values, count);
    }
    return *this;
}

TraceList& TraceList::bytes(const std::uint8_t* values, std::size_t count) {
    if (active) {
        next();
        appendIntegers(items, values, count);
    }
    return *this;
}

TraceList& TraceList::reals(const float* values, std::size_t count) {
    if (active) {
        next();
        appendReals(items, values, count);
    }
    return *this;
}

} // namespace machine
