// The emulator's API log: one JSON object per line for each observable platform call, like a
// debugger's trace. Field order is the order of the calls below and spacing is fixed, so traces
// compare as text. The game itself never logs; only platform code writes records.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace machine {

// Where finished lines go (without the newline). No sink: tracing is off and records cost nothing.
using TraceSink = std::function<void(const std::string& line)>;
void setTraceSink(TraceSink sink);
bool traceEnabled();

// Writes lines to a file as they come (WholeFile.h's openStreamedFile); false, with the reason in
// error, when it cannot be opened.
bool openTraceFile(const std::string& path, std::string& error);
// Stops tracing and closes the file. Empty when every line was written, otherwise why one was not
// (and from that line on none was).
std::string closeTraceFile();

// The elements of a JSON array of mixed values, such as the arguments of a call:
// TraceList().integer(0).words("..."), then TraceRecord::list. Builds nothing when tracing is off.
class TraceList {
  public:
    TraceList();

    TraceList& integer(std::int64_t value);
    TraceList& real(double value);
    TraceList& null();
    TraceList& words(const std::uint32_t* values, std::size_t count);
    TraceList& bytes(const std::uint8_t* values, std::size_t count);
    TraceList& reals(const float* values, std::size_t count);

    // "[...]"
    std::string json() const { return '[' + items + ']'; }

  private:
    void next();
    bool active;
    std::string items;
};

// Builds one line: {"t":<virtual ms>,"call":"<name>", ...fields}. Written when it goes out of
// scope.
class TraceRecord {
  public:
    explicit TraceRecord(std::string_view call);
    ~TraceRecord();
    TraceRecord(const TraceRecord&) = delete;
    TraceRecord& operator=(const TraceRecord&) = delete;

    TraceRecord& integer(std::string_view name, std::int64_t value);
    TraceRecord& real(std::string_view name, double value);
    TraceRecord& boolean(std::string_view name, bool value);
    TraceRecord& text(std::string_view name, std::string_view utf8);
    TraceRecord& text(std::string_view name, std::u16string_view utf16);
    TraceRecord& null(std::string_view name);
    // [l,t,r,b], or null when rect is null.
    TraceRecord& rect(std::string_view name, const std::int32_t* ltrb);
    TraceRecord& words(std::string_view name, const std::uint32_t* words, std::size_t count);
    TraceRecord& bytes(std::string_view name, const std::uint8_t* bytes, std::size_t count);
    TraceRecord& reals(std::string_view name, const float* values, std::size_t count);
    TraceRecord& list(std::string_view name, const TraceList& values);

  private:
    void key(std::string_view name);
    bool active;
    std::string line;
};

} // namespace machine
