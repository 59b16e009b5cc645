#include "platform/store/DataDirectory.h"

#include "platform/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {

namespace {

std::string errnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// An unset or empty variable counts as absent, as XDG asks.
const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Closes on scope exit; close errors that matter are checked before this runs.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// Hidden, beside the target (a rename is only atomic within one filesystem),
// and unique per process and call so two writers never share a temporary.
std::filesystem::path temporaryName(const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
    std::string name = "." + file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter.fetch_add(1));
    return file.parent_path() / name;
}

} // namespace

std::filesystem::path DataDirectory::defaultPath() {
    // XDG ignores a relative data home: it would move with the working directory.
    if (const char* dataHome = environment("XDG_DATA_HOME"); dataHome && *dataHome == '/') {
        return std::filesystem::path(dataHome) / "brasmoor";
    }
    if (const char* home = environment("HOME")) return std::filesystem::path(home) / ".local/share/brasmoor";
    return "./brasmoor-data";
}

bool DataDirectory::writeFileAtomic(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    const auto fail = [&](const std::string& why) {
        Log::error("DataDirectory: cannot write \"" + file.string() + "\": " + why);
        return false;
    };
    if (!file.has_filename()) return fail("not a file name");

    const std::filesystem::path directory = file.parent_path().empty() ? "." : file.parent_path();
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) return fail(error.message());

    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryName(directory / file.filename());
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fail(errnoText(errno));
    }
    if (fd < 0) return fail("no free temporary file name");

    FileHandle handle(fd);
    const auto failAndRemove = [&](int errorNumber) {
        ::close(handle.release());
        ::unlink(temporary.c_str());
        return fail(errnoText(errorNumber));
    };
    if (!writeAll(handle.get(), bytes) || ::fsync(handle.get()) != 0) return failAndRemove(errno);
    if (::close(handle.release()) != 0) {
        const int closeError = errno;
        ::unlink(temporary.c_str());
        return fail(errnoText(closeError));
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        return fail(errnoText(renameError));
    }

    // The new name reaches the disk only with its directory. The new contents
    // are in place already, so a failure here is logged but not a failed write.
    FileHandle dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) {
        Log::error("DataDirectory: wrote \"" + file.string() + "\" but cannot sync its directory: " + errnoText(errno));
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> DataDirectory::readFile(const std::filesystem::path& file,
                                                                 std::size_t maxBytes) {
    const auto fail = [&](const std::string& why) {
        Log::warning("DataDirectory: cannot read \"" + file.string() + "\": " + why);
        return std::nullopt;
    };
    // Non-blocking so that a FIFO at this path is refused instead of hanging
    // the game; it changes nothing for regular files.
    FileHandle handle(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (handle.get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        return fail(errnoText(errno));
    }
    struct stat info {};
    if (::fstat(handle.get(), &info) != 0) return fail(errnoText(errno));
    if (!S_ISREG(info.st_mode)) return fail("not a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return fail("bigger than " + std::to_string(maxBytes) + " bytes");

    // The size is a hint only: the file may grow while it is read. One byte of
    // room past the cap tells "exactly maxBytes" from "too big".
    const std::size_t room = maxBytes < std::numeric_limits<std::size_t>::max() ? maxBytes + 1 : maxBytes;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes) return fail("bigger than " + std::to_string(maxBytes) + " bytes");
            bytes.resize(std::min(room, bytes.size() * 2));
        }
        const ssize_t got = ::read(handle.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(errnoText(errno));
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxBytes) return fail("bigger than " + std::to_string(maxBytes) + " bytes");
    bytes.resize(filled);
    return bytes;
}

} // namespace engine
