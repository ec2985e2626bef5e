// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Standard output is a pipe whose reader has gone (`linwerk-cli dump X | head`): the program
// ends as the other tools of a pipeline do, quietly, by the signal of a broken pipe, which a
// shell shows as status 141. Saves to a named file do not come here; they report the error.
[[noreturn]] void EndOnBrokenPipe();

// EndOnBrokenPipe() when `error` (an errno value of a write to standard output) says the pipe
// is broken; otherwise nothing.
void EndIfBrokenPipe(int error);
