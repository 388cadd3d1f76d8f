/*
 * Turns the typed command line into a filled RecordCommand or a one-line error. The program and
 * output come first, then options in pairs of name and value. Paths are checked and resolved here,
 * while frame, clock, width, key and replay settings are gathered into a second argument list that
 * planRecording judges at the end. Each check returns false with its message already stored, so
 * the first failure ends the reading.
 */
#include "record_command.h"

#include <iterator>

#include "file_paths.h"
#include "program_windows.h"
#include "shown_text.h"

namespace {

// Returns false in every case, so that a check can store its message and leave in one statement.
bool fault(const std::string& message, std::string* error) {
    *error = message;
    return false;
}

std::string quoted(const std::string& value) {
    return "'" + shownText(value) + "'";
}

bool knownProgram(const std::string& program, std::string* error) {
    std::string names;
    const size_t count = std::size(program_windows::kRecordings);
    for (size_t i = 0; i < count; ++i) {
        const std::string name = program_windows::kRecordings[i].program;
        if (program == name) {
            return true;
        }
        // Three programs a, b and c read "a, b or c": the first gets no separator, the last gets "
        // or ". The list is complete only when no name matched, which is when it is needed.
        names += (i == 0 ? "" : i + 1 == count ? " or " : ", ") + name;
    }
    return fault("unknown program " + quoted(program) + ": choose " + names, error);
}

// The size test comes first because the subtraction would wrap for a text shorter than the ending.
bool endsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// The output's format, from its extension; "" for none of them.
std::string formatOf(const std::string& output) {
    // The dot is part of the match and case counts: "clip.mp4" is mp4, while "clip.MP4" and "mp4"
    // have no format.
    for (const char* format : {"mp4", "gif", "png", "obj"}) {
        if (endsWith(output, std::string(".") + format)) {
            return format;
        }
    }
    return "";
}

// The file that writing to `path` replaces, the `what` of the messages: a link's final target,
// which must be a file or nothing yet, in a folder that may be written to.
bool writtenPath(const std::string& what, const std::string& path, std::string* target,
                 std::string* error) {
    if (path.empty()) {
        return fault(what + " needs a file, not ''", error);
    }
    if (isFolder(path)) {
        return fault(what + " " + quoted(path) + " is a folder", error);
    }
    // A link's target may lie in another folder than the link. For /a/x.mp4 pointing to /b/y.mp4,
    // it is /b that must exist and be writable, so the checks from here on use *target.
    if (!followedPath(path, target) || !isFolder(folderOf(*target))) {
        return fault("no folder " + quoted(folderOf(path)) + " for the " + what, error);
    }
    // A target that does not exist yet passes, since the recording will create it.
    if (exists(*target) && !isFile(*target)) {
        return fault(what + " " + quoted(path) +
                         " is a device, FIFO or socket, not a file: write to a file instead",
                     error);
    }
    if (!canWriteIn(folderOf(*target))) {
        return fault("cannot write in the folder " + quoted(folderOf(*target)) + " of the " + what,
                     error);
    }
    return true;
}

// A file the recording reads, `what` in the message when it is none: absolute, links followed.
bool readPath(const std::string& what, const std::string& path, std::string* followed,
              std::string* error) {
    // isFile has to be asked as well, because followedPath accepts a path whose last part is
    // missing.
    if (!isFile(path) || !followedPath(path, followed)) {
        return fault("no " + what + " " + quoted(path), error);
    }
    return true;
}

// One file in two roles would be overwritten by the other, or read while written.
bool eachFileOneRole(const RecordCommand& c, std::string* error) {
    // An empty path means that the role is not taken, so it is left out of the comparisons here
    // and below.
    if (!c.digests.empty() &&
        (sameFile(c.output, c.digests) ||
         (!c.materialLibrary.empty() && sameFile(c.materialLibrary, c.digests)))) {
        return fault("the output and the digests file are the same file " + quoted(c.digests),
                     error);
    }
    for (const std::string& written : {c.output, c.digests, c.materialLibrary}) {
        if (written.empty()) {
            continue;
        }
        // The key script and the replay are compared with written files only, not with each other,
        // as both are just read.
        if (!c.keysFile.empty() && sameFile(c.keysFile, written)) {
            return fault("the key script file " + quoted(c.keysFile) +
                             " is also a file the recording writes",
                         error);
        }
        if (!c.replay.empty() && sameFile(c.replay, written)) {
            return fault(
                "the replay file " + quoted(c.replay) + " is also a file the recording writes",
                error);
        }
    }
    return true;
}

}  // namespace

bool readRecordCommand(const std::vector<std::string>& arguments, RecordCommand* command,
                       std::string* error) {
    // Fields are filled as the checks go and those of options not given stay untouched, so the
    // command should come in newly made. After a false return it may be half filled.
    RecordCommand& c = *command;
    if (arguments.size() < 2) {
        return fault(
            "usage: scripts/record.sh PROGRAM OUTPUT.{mp4,gif,png} [options] (see the script's "
            "header)",
            error);
    }
    c.program = arguments[0];
    if (!knownProgram(c.program, error)) {
        return false;
    }
    // The format follows the name as typed, not a link's target: out.gif pointing to data.bin is
    // still a gif.
    c.format = formatOf(arguments[1]);
    if (c.format.empty()) {
        return fault("output " + quoted(arguments[1]) + " must end in .mp4, .gif, .png or .obj",
                     error);
    }
    if (!writtenPath("output", arguments[1], &c.output, error)) {
        return false;
    }
    // A model comes with its material library, beside the file it is written to.
    if (c.format == "obj") {
        // The output is already resolved here and may have lost its ending through a link.
        // /t/cloth.obj gives /t/cloth.mtl, but a target /t/cloth.bin gives /t/cloth.bin.mtl.
        const std::string stem =
            endsWith(c.output, ".obj") ? c.output.substr(0, c.output.size() - 4) : c.output;
        if (!writtenPath("material library", stem + ".mtl", &c.materialLibrary, error)) {
            return false;
        }
    }

    // The frame, clock and width options, and the key script and replay once their files are
    // found, go to planRecording.
    std::vector<std::string> planned = {c.program, "--format", c.format};
    bool keysGiven = false;
    // Options are taken in pairs, so whatever follows a name is its value, even when it begins
    // with dashes.
    for (size_t i = 2; i < arguments.size(); i += 2) {
        const std::string& option = arguments[i];
        if (i + 1 >= arguments.size()) {
            return fault("option " + shownText(option) + " needs a value", error);
        }
        const std::string& value = arguments[i + 1];
        if (option == "--first" || option == "--last" || option == "--frame" ||
            option == "--every" || option == "--fps" || option == "--width") {
            // Passed on unchecked and in the order typed, repeats included; judging the values is
            // left to planRecording.
            planned.insert(planned.end(), {option, value});
        } else if (option == "--keys") {
            // Sets `--keys ''` apart from no --keys at all, as both leave the two fields empty.
            // Clearing both lets a later --keys replace an earlier one of the other form.
            keysGiven = true;
            c.keys.clear();
            c.keysFile.clear();
            // "@walk.txt" names the file walk.txt, while anything else, the empty value included,
            // is the script itself.
            if (value.empty() || value[0] != '@') {
                c.keys = value;
            } else if (!readPath("key script file", value.substr(1), &c.keysFile, error)) {
                return false;
            }
        } else if (option == "--replay") {
            if (!readPath("replay file", value, &c.replay, error)) {
                return false;
            }
        } else if (option == "--digests") {
            if (!writtenPath("digests file", value, &c.digests, error)) {
                return false;
            }
        } else if (option == "--build-dir") {
            if (!absoluteFolder(value, &c.buildDir)) {
                return fault("no build folder " + quoted(value), error);
            }
        } else {
            return fault("unknown option " + quoted(option), error);
        }
    }
    // Has to wait until the loop is over: options come in any order and a later one may replace a
    // path.
    if (!eachFileOneRole(c, error)) {
        return false;
    }

    // At most one of the two forms is handed on, and the file goes by its resolved path rather
    // than as typed.
    if (!c.keysFile.empty()) {
        planned.insert(planned.end(), {"--keys-file", c.keysFile});
    } else if (keysGiven) {
        planned.insert(planned.end(), {"--keys", c.keys});
    }
    if (!c.replay.empty()) {
        planned.insert(planned.end(), {"--replay", c.replay});
    }
    // Comes last, so a bad path is reported before a bad frame range or key script.
    return planRecording(planned, &c.plan, error);
}
