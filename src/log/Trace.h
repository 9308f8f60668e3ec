#pragma once
#include <string>
#include <string_view>

// The move trace: one plain line per move of the table (seat, the move and what it
// did) and one per hand start and end, written to a file chosen on the command line
// (--trace FILE). Two runs of one seed give the same bytes, so a trace recorded once
// proves later that a change to the code left the play alone. Off (and free) unless
// opened.
namespace lumora::trace {

// Starts writing to path (truncated). False when the file cannot be opened.
bool open(const std::string& path);
// Flushes and closes the file; nothing after it is written.
void close();
bool on();
// Writes one line (the newline is added).
void line(std::string_view text);

}  // namespace lumora::trace
