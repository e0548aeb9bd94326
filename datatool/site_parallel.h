#pragma once
// Tasks spread over a few threads: the site's pages are many small files,
// and a file system makes files in different folders side by side.
#include <cstddef>
#include <functional>

namespace datatool {

// The threads the site uses at most, the machine's cores allowing.
unsigned siteThreads();

// Runs task(0) .. task(count - 1), each thread taking the next task not
// yet taken (one thread: all here, in order). Every thread ends before it
// returns; the first exception a task threw is thrown again then, and no
// task is taken after one threw.
void inParallel(size_t count, unsigned threads, const std::function<void(size_t)>& task);

}  // namespace datatool
