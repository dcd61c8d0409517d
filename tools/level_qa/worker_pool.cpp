/*
 * Plays the levels in forked processes and gathers the results through one pipe per worker.
 * Workers draw level indexes from an atomic counter in shared memory, so a quick one simply plays
 * more, and each sends its results as a header and an encoded body. The parent polls the pipes,
 * collects bytes until a frame is whole, decodes it and stores it by index. A pipe that closes
 * means its worker is finished, and a level whose result never arrived stays empty.
 */
#include "tools/level_qa/worker_pool.h"

#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace level_qa {
namespace {

// Values go out in the machine's own byte layout, which suffices because both ends are the same
// running program.
class Writer {
public:
    // Copies raw memory, so T must be trivially copyable; strings go through Text.
    template <class T>
    void Pod(const T& value) {
        const char* p = reinterpret_cast<const char*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof value);
    }
    void Text(const std::string& text) {
        Pod(static_cast<uint32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    std::vector<char> bytes;
};

// Mirrors Writer, checking every read against the end. A failure is remembered in ok_ and yields
// an empty value, so Decode can read all fields and check once at the end.
class Reader {
public:
    Reader(const char* bytes, std::size_t size) : at_(bytes), end_(bytes + size) {}
    template <class T>
    T Pod() {
        T value{};
        if (static_cast<std::size_t>(end_ - at_) < sizeof value) {
            ok_ = false;
            return value;
        }
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    std::string Text() {
        const auto size = Pod<uint32_t>();
        if (static_cast<std::size_t>(end_ - at_) < size) {
            ok_ = false;
            return {};
        }
        std::string text(at_, size);
        at_ += size;
        return text;
    }
    // Bytes left over count as a failure too, not only bytes missing.
    [[nodiscard]] bool consumedAll() const { return ok_ && at_ == end_; }

private:
    const char* at_;
    const char* end_;
    bool ok_ = true;
};

// What a worker sends per level: the level's index, the size of its result, the result.
struct FrameHeader {
    // The header travels as raw memory, padding included, so both ends must use sizeof
    // FrameHeader.
    uint64_t index;
    uint32_t size;
};

// A pipe may take only part of the data, so it goes on from where the last write stopped, and
// retries one interrupted by a signal.
bool WriteAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A worker's life: levels until none is left, each result down the pipe.
[[noreturn]] void Work(int out, std::atomic<std::size_t>& next, std::size_t count,
                       const std::function<LevelResult(std::size_t)>& play) {
    // fetch_add returns the value before the addition, so no two workers get the same index.
    for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
        const std::vector<char> result = Encode(play(i));
        const FrameHeader header{i, static_cast<uint32_t>(result.size())};
        // _exit skips the exit handlers and stream flushing that the child inherited from the
        // parent.
        if (!WriteAll(out, reinterpret_cast<const char*>(&header), sizeof header) ||
            !WriteAll(out, result.data(), result.size()))
            ::_exit(1);
    }
    ::_exit(0);
}

struct Worker {
    pid_t pid;
    int in;
    std::vector<char> pending;  // bytes of a frame not complete yet
};

// Takes the complete frames out of the worker's pending bytes.
void TakeFrames(Worker& worker, std::vector<std::optional<LevelResult>>& results,
                const std::function<void(std::size_t, const LevelResult&)>& done, std::size_t& finished) {
    std::size_t at = 0;
    FrameHeader header{};
    // With a 16-byte header and 150 bytes pending, a body of 100 is taken as one frame of 116, and
    // the other 34 wait for the next read.
    while (worker.pending.size() - at >= sizeof header) {
        std::memcpy(&header, worker.pending.data() + at, sizeof header);
        if (worker.pending.size() - at - sizeof header < header.size) break;
        std::optional<LevelResult> result = Decode(worker.pending.data() + at + sizeof header, header.size);
        // Moves on before the checks, so a frame that does not decode is skipped and the next one
        // starts in the right place.
        at += sizeof header + header.size;
        if (!result || header.index >= results.size()) continue;
        results[header.index] = std::move(result);
        done(++finished, *results[header.index]);
    }
    worker.pending.erase(worker.pending.begin(), worker.pending.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

// The fields must keep the order in which Decode reads them; a new one has to be added to both.
std::vector<char> Encode(const LevelResult& r) {
    Writer w;
    w.Text(r.name);
    w.Pod(r.number);
    w.Pod(r.pathLength);
    w.Pod(r.obstacleCount);
    w.Text(r.obstacleKinds);
    w.Pod(static_cast<uint8_t>(r.won));
    w.Pod(r.time);
    w.Pod(r.stops);
    w.Text(r.crash);
    w.Text(r.problem);
    w.Pod(r.gameTime);
    // A member is not moved out on return by itself, hence the explicit move.
    return std::move(w.bytes);
}

std::optional<LevelResult> Decode(const char* bytes, std::size_t size) {
    Reader in(bytes, size);
    LevelResult r;
    r.name = in.Text();
    r.number = in.Pod<int>();
    r.pathLength = in.Pod<float>();
    r.obstacleCount = in.Pod<int>();
    r.obstacleKinds = in.Text();
    r.won = in.Pod<uint8_t>() != 0;
    r.time = in.Pod<double>();
    r.stops = in.Pod<int>();
    r.crash = in.Text();
    r.problem = in.Text();
    r.gameTime = in.Pod<double>();
    if (!in.consumedAll()) return std::nullopt;
    return r;
}

// Counts the cores this process may run on, which can be fewer than the machine has, and falls
// back to 1.
int AvailableCores() {
    cpu_set_t cores;
    if (::sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
    return CPU_COUNT(&cores);
}

std::vector<std::optional<LevelResult>> PlayInWorkers(
    std::size_t count, int workers, const std::function<LevelResult(std::size_t)>& play,
    const std::function<void(std::size_t, const LevelResult&)>& done) {
    std::vector<std::optional<LevelResult>> results(count);
    // An atomic built on a lock could keep that lock in each process's own memory, where it would
    // guard nothing.
    static_assert(std::atomic<std::size_t>::is_always_lock_free, "the counter is shared between processes");
    void* shared =
        ::mmap(nullptr, sizeof(std::atomic<std::size_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return results;
    auto* next = new (shared) std::atomic<std::size_t>(0);

    // Flushed before forking, so that the children do not inherit copies of unwritten output.
    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<Worker> pool;
    // At least one worker, and no more than there are levels: 8 asked for 3 levels gives 3.
    const std::size_t wanted = std::min<std::size_t>(count, static_cast<std::size_t>(std::max(workers, 1)));
    for (std::size_t w = 0; w < wanted; ++w) {
        int fds[2];
        if (::pipe(fds) != 0) break;
        // The parent closes its copy of the write end before the next fork. The worker then holds
        // the only one, and its exit shows up as end of file.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            Work(fds[1], *next, count, play);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            break;
        }
        pool.push_back({pid, fds[0], {}});
    }

    std::size_t finished = 0;
    std::vector<pollfd> open;
    for (const Worker& worker : pool) open.push_back({worker.in, POLLIN, 0});
    while (!open.empty()) {
        if (::poll(open.data(), open.size(), -1) < 0 && errno != EINTR) break;
        // k advances only when an entry is kept, since erasing moves the next one into its place.
        for (std::size_t k = 0; k < open.size();) {
            if (open[k].revents == 0) {
                ++k;
                continue;
            }
            const int fd = open[k].fd;
            // Closed pipes leave `open` but not `pool`, so the two indexes drift apart and the
            // worker is found by its descriptor.
            Worker& worker = *std::find_if(pool.begin(), pool.end(), [fd](const Worker& w) { return w.in == fd; });
            char buffer[4096];
            const ssize_t got = ::read(worker.in, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got > 0) {
                worker.pending.insert(worker.pending.end(), buffer, buffer + got);
                TakeFrames(worker, results, done, finished);
                // Cleared so that a mark already handled is not acted on again if the next poll is
                // interrupted.
                open[k].revents = 0;
                ++k;
                continue;
            }
            ::close(worker.in);
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    // Collects each child's exit status, so none is left as a zombie.
    for (const Worker& worker : pool) ::waitpid(worker.pid, nullptr, 0);
    ::munmap(shared, sizeof(std::atomic<std::size_t>));
    return results;
}

}  // namespace level_qa
