/*
 * Streams finished lines through zlib into a hidden partial file, which takes the final name only
 * when finish() succeeds. open() must come first; endFrame() then adds one line a frame, and
 * finish() adds the end line and closes. The three share compress(), whose first failure sets
 * failed_ and turns later calls away, so a write error surfaces in finish().
 */
#include "replay_writer.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

// Blocks the ending signals for its lifetime.
class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGHUP);
        pthread_sigmask(SIG_BLOCK, &set, &old_);
    }
    // Puts back the saved mask instead of unblocking, so a signal the thread had already blocked
    // stays blocked.
    ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

private:
    sigset_t old_;
};

bool writeAll(int fd, const unsigned char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd, data, length);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as a failure too, since retrying without progress could loop forever.
        if (n <= 0) {
            return false;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

ReplayWriter::~ReplayWriter() {
    if (compressing_) {
        deflateEnd(&stream_);
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool ReplayWriter::open(const std::string& path, const std::string& program, std::string* error) {
    path_ = path;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // In the same folder, so that rename() stays within one file system: "out/a.gz" in process 42
    // gives "out/.a.gz.part42".
    partial_ = folder + "." + name + ".part" + std::to_string(getpid());
    fd_ = ::open(partial_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        *error = "cannot create " + partial_ + ": " + std::strerror(errno);
        return false;
    }
    // 15 window bits, plus 16: a gzip stream.
    if (deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        ::close(fd_);
        unlink(partial_.c_str());
        fd_ = -1;
        *error = "cannot start the compressor";
        return false;
    }
    compressing_ = true;
    const std::string head = header(program);
    EndingSignalsHeld held;
    compress(head.data(), head.size(), Z_NO_FLUSH);
    return true;
}

void ReplayWriter::endFrame() {
    endLine();
    {
        EndingSignalsHeld held;
        // Tested with the signals held: a handler may have run finish() just before, and the
        // stream is then ended and the descriptor closed.
        if (!finished_) {
            compress(line().data(), line().size(), Z_NO_FLUSH);
            ++frames_;
        }
    }
    clearLine();
}

bool ReplayWriter::compress(const char* data, size_t length, int flush) {
    if (failed_) {
        return false;
    }
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream_.avail_in = static_cast<uInt>(length);
    int result = Z_OK;
    // A full output buffer may mean deflate has more to give, so it is called again; Z_FINISH also
    // has to go on until Z_STREAM_END.
    do {
        stream_.next_out = out_;
        stream_.avail_out = sizeof out_;
        result = deflate(&stream_, flush);
        const size_t produced = sizeof out_ - stream_.avail_out;
        if (result == Z_STREAM_ERROR || !writeAll(fd_, out_, produced)) {
            errno_ = errno;
            failed_ = true;
            return false;
        }
    } while (stream_.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    return true;
}

const char* ReplayWriter::finish() {
    if (finished_ || fd_ < 0) {
        return nullptr;
    }
    finished_ = true;
    // "end N\n", written by hand: no library call here may take memory.
    char end[32] = "end ";
    const auto digits = std::to_chars(end + 4, end + sizeof end - 1, frames_).ptr;
    *digits = '\n';
    // Data is synced before the rename below, so the final name does not appear ahead of its
    // contents.
    const bool written = frames_ > 0 &&
                         compress(end, static_cast<size_t>(digits + 1 - end), Z_FINISH) &&
                         fsync(fd_) == 0;
    // Keeps the errno that compress() stored, if there is one, over whatever later calls left.
    errno_ = written ? 0 : errno_ != 0 ? errno_ : errno;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (frames_ == 0) {
        errno_ = 0;
        unlink(partial_.c_str());
        return "no frame was drawn, so no replay was written";
    }
    if (!written || !closed || rename(partial_.c_str(), path_.c_str()) != 0) {
        errno_ = errno_ != 0 ? errno_ : errno;
        unlink(partial_.c_str());
        return "could not write the replay";
    }
    return nullptr;
}
