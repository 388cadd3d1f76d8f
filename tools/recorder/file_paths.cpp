#include "file_paths.h"

#include <libgen.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Linux's own bound on the links one path may pass through (MAXSYMLINKS).
constexpr int kMostLinks = 40;

bool statOf(const std::string& path, struct stat* status) {
    return stat(path.c_str(), status) == 0;
}

// The folder the caller sees itself in: its $PWD when that names this process's folder (a
// shell's folder through a link keeps the link's name there), else the physical one.
fs::path callersFolder() {
    const char* pwd = std::getenv("PWD");
    struct stat here = {};
    struct stat named = {};
    if (pwd != nullptr && pwd[0] == '/' && statOf(".", &here) && statOf(pwd, &named) &&
        here.st_dev == named.st_dev && here.st_ino == named.st_ino) {
        return pwd;
    }
    std::error_code error;
    return fs::current_path(error);
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

}  // namespace

std::string folderOf(const std::string& path) {
    std::string copy = path;
    return dirname(copy.data());
}

bool followedPath(const std::string& path, std::string* followed) {
    std::error_code error;
    // A trailing slash names the part before it, as readlink -f takes it.
    fs::path current = fs::absolute(withoutTrailingSlashes(path), error);
    if (error) {
        return false;
    }
    for (int links = 0; links <= kMostLinks; ++links) {
        const fs::path name = current.filename();
        if (name.empty() || name == "." || name == "..") {
            const fs::path whole = fs::canonical(current, error);
            *followed = whole.string();
            return !error;
        }
        const fs::path folder = fs::canonical(current.parent_path(), error);
        if (error) {
            return false;
        }
        const fs::path candidate = folder / name;
        const fs::file_type type = fs::symlink_status(candidate, error).type();
        if (type == fs::file_type::not_found ||
            (type != fs::file_type::none && type != fs::file_type::symlink)) {
            *followed = candidate.string();
            return true;
        }
        const fs::path target = fs::read_symlink(candidate, error);
        if (error) {
            return false;
        }
        // An absolute target replaces the folder.
        current = folder / target;
    }
    return false;
}

bool absoluteFolder(const std::string& path, std::string* absolute) {
    if (!isFolder(path)) {
        return false;
    }
    fs::path logical = path;
    if (logical.is_relative()) {
        logical = callersFolder() / logical;
    }
    std::string normal = withoutTrailingSlashes(logical.lexically_normal().string());
    if (!isFolder(normal)) {
        // cd takes the physical path when the written one leads nowhere.
        std::error_code error;
        normal = fs::canonical(path, error).string();
        if (error) {
            return false;
        }
    }
    *absolute = normal;
    return true;
}

bool isFolder(const std::string& path) {
    struct stat status = {};
    return statOf(path, &status) && S_ISDIR(status.st_mode);
}

bool isFile(const std::string& path) {
    struct stat status = {};
    return statOf(path, &status) && S_ISREG(status.st_mode);
}

bool exists(const std::string& path) {
    struct stat status = {};
    return statOf(path, &status);
}

bool canWriteIn(const std::string& folder) {
    return access(folder.c_str(), W_OK) == 0;
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first = {};
    struct stat second = {};
    return a == b || (statOf(a, &first) && statOf(b, &second) && first.st_dev == second.st_dev &&
                      first.st_ino == second.st_ino);
}
