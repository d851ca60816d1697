#include "platform/files/update_journal.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

#include "platform/files/atomic_file.h"
#include "platform/files/copy_file.h"
#include "platform/files/test_stop.h"
#include "platform/text/codecs.h"

namespace platform {

namespace {

// Version 2 marks the beginning of every replacement and what an undo has
// put back; version 1 journals, of earlier releases, are still carried out.
constexpr char kHeader[] = "Brisko2 update journal 2";
constexpr char kHeaderVersion1[] = "Brisko2 update journal 1";
// Far above any real update; keeps a damaged journal from taking the memory.
constexpr off_t kMaxJournalBytes = 256 << 20;

std::wstring SystemText(int error) {
    char buffer[256];
    return FromUtf8(strerror_r(error, buffer, sizeof buffer));
}

std::wstring Problem(const wchar_t* what, const std::string& path, int error) {
    return std::wstring(what) + L" " + FromUtf8(path) + L": " + SystemText(error);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

enum class State { Missing, File, Folder, Unknown };

// Test builds: PLAKATO_TEST_FAIL_PATH names a file (relative to the
// installation) whose every change fails.
bool FailsForTest(const std::string& relative) {
    return FailsHereForTest("PLAKATO_TEST_FAIL_PATH", relative);
}

// Test builds: PLAKATO_TEST_FAIL_UNDO_AT=N makes the N-th change of an undo
// in this process fail.
bool UndoFailsForTest(int call) {
    return FailsHereForTest("PLAKATO_TEST_FAIL_UNDO_AT", std::to_string(call));
}

State StateOf(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? State::Missing : State::Unknown;
    }
    return S_ISDIR(st.st_mode) ? State::Folder : State::File;
}

bool Exists(const std::string& path) {
    return StateOf(path) != State::Missing;
}

std::optional<std::string> RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) {
        return std::nullopt;
    }
    return std::string(resolved);
}

bool IsSameOrBelow(const std::string& path, const std::string& folder) {
    return path == folder ||
           (path.starts_with(folder) && (folder.ends_with('/') || path[folder.size()] == '/'));
}

bool SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = fsync(fd) == 0;
    return close(fd) == 0 && synced;
}

// Percent-escapes what would break a journal line.
std::string Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == '%' || c == 0x7F) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// A relative path below the folder: no empty, "." or ".." segment, no NUL.
bool IsPlainRelative(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string_view segment(path.data() + start, end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(
            line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
        if (tab == std::string_view::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

std::optional<size_t> Index(std::string_view text, size_t count) {
    size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value >= count) {
        return std::nullopt;
    }
    return value;
}

char Letter(UpdateStep::Kind kind) {
    switch (kind) {
        case UpdateStep::Kind::Replace:
            return 'R';
        case UpdateStep::Kind::Delete:
            return 'D';
        case UpdateStep::Kind::Rename:
            return 'N';
        case UpdateStep::Kind::Copy:
            return 'C';
        case UpdateStep::Kind::Swap:
            return 'W';
        case UpdateStep::Kind::Folder:
            break;
    }
    return 'F';
}

// How many paths a step of each kind names, and which kind a letter is.
std::optional<std::pair<UpdateStep::Kind, size_t>> KindOf(std::string_view letter) {
    if (letter == "R") {
        return std::pair{UpdateStep::Kind::Replace, size_t{3}};
    }
    if (letter == "W") {
        return std::pair{UpdateStep::Kind::Swap, size_t{3}};
    }
    if (letter == "D") {
        return std::pair{UpdateStep::Kind::Delete, size_t{2}};
    }
    if (letter == "N") {
        return std::pair{UpdateStep::Kind::Rename, size_t{2}};
    }
    if (letter == "C") {
        return std::pair{UpdateStep::Kind::Copy, size_t{2}};
    }
    if (letter == "F") {
        return std::pair{UpdateStep::Kind::Folder, size_t{1}};
    }
    return std::nullopt;
}

struct ParsedJournal {
    std::vector<UpdateStep> steps;
    std::vector<std::string> marks;  // "begin 3", "done 3", "undone 3", "commit", ...
    bool complete = false;           // the step list was written whole
    int version = 2;
};

// Reads a journal strictly; nothing when it is not one or is damaged.
std::optional<ParsedJournal> ReadJournal(const std::string& folder, const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st;
    std::string bytes;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxJournalBytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (ok && got < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
            ok = n > 0;
            got += n > 0 ? static_cast<size_t>(n) : 0;
        }
    }
    close(fd);
    if (!ok) {
        return std::nullopt;
    }
    ParsedJournal journal;
    size_t start = 0;
    bool first = true;
    while (start < bytes.size()) {
        const size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            // A mark cut by the kill: it did not happen.
            break;
        }
        const std::string_view line(bytes.data() + start, end - start);
        start = end + 1;
        if (first) {
            if (line != kHeader && line != kHeaderVersion1) {
                return std::nullopt;
            }
            journal.version = line == kHeader ? 2 : 1;
            first = false;
            continue;
        }
        if (!journal.complete) {
            if (line == "end") {
                journal.complete = true;
                continue;
            }
            const std::vector<std::string_view> fields = Fields(line);
            const auto kind = KindOf(fields[0]);
            if (!kind || fields.size() != kind->second + 1) {
                return std::nullopt;
            }
            std::string paths[3];
            for (size_t i = 0; i < kind->second; ++i) {
                std::optional<std::string> relative = Unescape(fields[i + 1]);
                if (!relative || !IsPlainRelative(*relative)) {
                    return std::nullopt;
                }
                paths[i] = folder + "/" + *relative;
            }
            UpdateStep step;
            step.kind = kind->first;
            step.first = paths[0];
            if (step.kind == UpdateStep::Kind::Replace || step.kind == UpdateStep::Kind::Swap) {
                step.aside = paths[1];
                step.second = paths[2];
            } else if (step.kind == UpdateStep::Kind::Delete) {
                step.aside = paths[1];
            } else {
                step.second = paths[1];
            }
            journal.steps.push_back(std::move(step));
            continue;
        }
        journal.marks.emplace_back(line);
    }
    if (first) {
        return std::nullopt;
    }
    return journal;
}

}  // namespace

UpdateCommit::UpdateCommit(std::string folder, std::vector<UpdateStep> steps)
    : folder_(std::move(folder)),
      journal_(folder_ + "/" + kUpdateJournalName),
      steps_(std::move(steps)),
      progress_(steps_.size()) {}

void UpdateCommit::Changed() {
    ++changes_;
    StopHereForTest(("commit-" + std::to_string(changes_)).c_str());
}

std::string UpdateCommit::JournalText(bool withMarks) const {
    std::string text = std::string(kHeader) + "\n";
    const size_t prefix = folder_.size() + 1;
    auto relative = [&](const std::string& path) { return Escape(path.substr(prefix)); };
    for (const UpdateStep& step : steps_) {
        text += Letter(step.kind);
        text += '\t';
        text += relative(step.first);
        if (step.kind == UpdateStep::Kind::Replace || step.kind == UpdateStep::Kind::Swap ||
            step.kind == UpdateStep::Kind::Delete) {
            text += '\t';
            text += relative(step.aside);
        }
        if (step.kind != UpdateStep::Kind::Delete && step.kind != UpdateStep::Kind::Folder) {
            text += '\t';
            text += relative(step.second);
        }
        text += '\n';
    }
    text += "end\n";
    if (!withMarks) {
        return text;
    }
    for (size_t index = 0; index < steps_.size(); ++index) {
        const Progress& progress = progress_[index];
        const std::string number = " " + std::to_string(index) + "\n";
        if (progress.mark == Mark::Begun || progress.mark == Mark::Done) {
            text += (progress.createsTarget ? "new" : "begin") + number;
        }
        if (progress.mark == Mark::Done) {
            text += "done" + number;
        } else if (progress.mark == Mark::Skipped) {
            text += "skip" + number;
        }
        if (progress.undone) {
            text += "undone" + number;
        }
    }
    if (committed_) {
        text += "commit\n";
    }
    return text;
}

bool UpdateCommit::WriteJournal(std::wstring& problem) {
    AtomicFileOptions options;
    options.mode = 0644;
    options.keepMode = false;
    options.noReplace = true;
    std::wstring error;
    if (!WriteFileAtomically(FromUtf8(journal_), JournalText(false), options, &error)) {
        problem = L"Unable to write " + FromUtf8(journal_) + L": " + error;
        return false;
    }
    return true;
}

bool UpdateCommit::TakeMarks(const std::vector<std::string>& marks, int version) {
    bool undoing = false;
    for (const std::string& mark : marks) {
        if (mark == "commit") {
            // An undo once begun is never turned into a commit.
            if (undoing) {
                return false;
            }
            committed_ = true;
            continue;
        }
        const size_t blank = mark.find(' ');
        const std::optional<size_t> index =
            blank == std::string::npos
                ? std::nullopt
                : Index(std::string_view(mark).substr(blank + 1), steps_.size());
        if (!index) {
            return false;
        }
        Progress& progress = progress_[*index];
        const UpdateStep::Kind kind = steps_[*index].kind;
        const std::string word = mark.substr(0, blank);
        if (word == "begin") {
            progress.mark = Mark::Begun;
        } else if (word == "new" && version >= 2 &&
                   (kind == UpdateStep::Kind::Replace || kind == UpdateStep::Kind::Swap)) {
            progress.mark = Mark::Begun;
            progress.createsTarget = true;
        } else if (word == "done") {
            progress.mark = Mark::Done;
        } else if (word == "skip") {
            progress.mark = Mark::Skipped;
        } else if (word == "undone" && version >= 2 && !committed_) {
            progress.undone = true;
            undoing = true;
        } else {
            return false;
        }
    }
    return true;
}

void UpdateCommit::JudgeOldJournal() {
    // Version 1 marked no beginning of a replacement: the files tell how far
    // it got. A target whose staged file is gone but that has no old file
    // beside it may be new, may never have been touched, or may be the old
    // file an undo of that release gave back; it is kept. One marked done is
    // taken for new, as that release took it.
    for (size_t index = 0; index < steps_.size(); ++index) {
        const UpdateStep& step = steps_[index];
        Progress& progress = progress_[index];
        const bool replace = step.kind == UpdateStep::Kind::Replace;
        if (!replace && step.kind != UpdateStep::Kind::Swap) {
            continue;
        }
        if (progress.mark == Mark::None &&
            (Exists(step.aside) || (!replace && !Exists(step.first)))) {
            progress.mark = Mark::Begun;
        }
        progress.createsTarget = replace && progress.mark == Mark::Done && !Exists(step.aside);
    }
}

bool UpdateCommit::RewriteJournal() {
    AtomicFileOptions options;
    options.mode = 0644;
    options.keepMode = false;
    return WriteFileAtomically(FromUtf8(journal_), JournalText(true), options, nullptr);
}

bool UpdateCommit::AppendMark(const std::string& line, bool* synced) {
    const int fd = open(journal_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    const off_t before = lseek(fd, 0, SEEK_END);
    const std::string text = line + "\n";
    bool written =
        before >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (!written && before >= 0) {
        // A part of a line would run into the next mark.
        (void)ftruncate(fd, before);
    }
    const bool flushed = written && (!synced || fsync(fd) == 0);
    written = close(fd) == 0 && written;
    if (synced) {
        *synced = written && flushed;
    }
    return written;
}

bool UpdateCommit::Within(const std::string& path) const {
    const std::optional<std::string> root = RealPath(folder_);
    // The nearest folder on the way that exists decides; below it nothing
    // can lead anywhere yet.
    for (std::string way = FolderOf(path); root && way.size() > 1; way = FolderOf(way)) {
        struct stat st;
        if (lstat(way.c_str(), &st) == 0) {
            const std::optional<std::string> real = RealPath(way);
            return real && IsSameOrBelow(*real, *root);
        }
        if (errno != ENOENT) {
            return false;
        }
    }
    return false;
}

bool UpdateCommit::StaysWithin() const {
    for (size_t index = 0; index < steps_.size(); ++index) {
        if (progress_[index].mark == Mark::Skipped) {
            continue;
        }
        const UpdateStep& step = steps_[index];
        for (const std::string* path : {&step.first, &step.second, &step.aside}) {
            if (!path->empty() && !Within(*path)) {
                return false;
            }
        }
    }
    return true;
}

bool UpdateCommit::Forward(size_t index, std::wstring& problem) {
    const UpdateStep& step = steps_[index];
    Progress& progress = progress_[index];
    const std::string number = std::to_string(index);
    // The page cache keeps a mark against a kill. A beginning goes to the
    // disk too, as an undo after a crash trusts it: without it, a target
    // whose staged file is gone would be taken for one never replaced. A
    // skip changes nothing an undo would judge differently.
    auto mark = [&](Mark to, const std::string& word) {
        progress.mark = to;
        bool synced = false;
        if (!AppendMark(word + " " + number, to == Mark::Begun ? &synced : nullptr) ||
            (to == Mark::Begun && !synced)) {
            problem = Problem(L"Unable to write", journal_, errno);
            return false;
        }
        if (to != Mark::Skipped) {
            Changed();
        }
        return true;
    };
    auto skip = [&] { return mark(Mark::Skipped, "skip"); };
    auto done = [&] { return mark(Mark::Done, "done"); };
    auto begin = [&](bool createsTarget) {
        progress.createsTarget = createsTarget;
        return mark(Mark::Begun, createsTarget ? "new" : "begin");
    };
    const std::string firstRelative = step.first.substr(folder_.size() + 1);

    // A step before this one may have turned the way into a link that leads
    // out of the folder: then this step is passed over.
    auto inside = [&](const std::string& path) { return RealPath(FolderOf(path)) && Within(path); };

    switch (step.kind) {
        case UpdateStep::Kind::Folder:
            progress.mark = Mark::Done;
            return true;

        case UpdateStep::Kind::Replace:
        case UpdateStep::Kind::Swap: {
            const std::string targetRelative = step.second.substr(folder_.size() + 1);
            if (!inside(step.second)) {
                return skip();
            }
            const State target = StateOf(step.second);
            if (target == State::Folder || target == State::Unknown ||
                FailsForTest(targetRelative)) {
                problem = Problem(L"Unable to replace", step.second,
                                  target == State::Folder ? EISDIR : errno);
                return false;
            }
            if (StateOf(step.first) != State::File) {
                problem = Problem(L"Unable to replace", step.second, ENOENT);
                return false;
            }
            if (!begin(target == State::Missing)) {
                return false;
            }
            if (target == State::File) {
                // A second name costs nothing; a file system without them
                // gets a copy.
                if (link(step.second.c_str(), step.aside.c_str()) != 0 &&
                    !CopyFileNoReplace(step.second, step.aside)) {
                    problem = Problem(L"Unable to keep a copy of", step.second, errno);
                    return false;
                }
                Changed();
            }
            if (rename(step.first.c_str(), step.second.c_str()) != 0) {
                problem = Problem(L"Unable to replace", step.second, errno);
                return false;
            }
            Changed();
            return done();
        }

        case UpdateStep::Kind::Delete: {
            if (!inside(step.first)) {
                return skip();
            }
            const State state = StateOf(step.first);
            if (state == State::Missing || state == State::Folder) {
                return skip();
            }
            if (state == State::Unknown || FailsForTest(firstRelative) ||
                renameat2(AT_FDCWD, step.first.c_str(), AT_FDCWD, step.aside.c_str(),
                          RENAME_NOREPLACE) != 0) {
                if (errno == ENOENT) {
                    return skip();
                }
                problem = Problem(L"Unable to delete", step.first, errno);
                return false;
            }
            Changed();
            return done();
        }

        case UpdateStep::Kind::Rename:
        case UpdateStep::Kind::Copy: {
            const bool renaming = step.kind == UpdateStep::Kind::Rename;
            const wchar_t* what = renaming ? L"Unable to rename" : L"Unable to copy";
            if (!inside(step.first) || !inside(step.second)) {
                return skip();
            }
            const State from = StateOf(step.first);
            const State to = StateOf(step.second);
            if (from == State::Unknown || to == State::Unknown) {
                problem = Problem(what, step.first, errno);
                return false;
            }
            // The line expects a file that is there and a name that is free.
            if (from == State::Missing || to != State::Missing) {
                return skip();
            }
            if (!begin(false)) {
                return false;
            }
            const bool ok = !FailsForTest(firstRelative) &&
                            (renaming ? renameat2(AT_FDCWD, step.first.c_str(), AT_FDCWD,
                                                  step.second.c_str(), RENAME_NOREPLACE) == 0
                                      : CopyFileNoReplace(step.first, step.second));
            if (!ok) {
                if (errno == ENOENT || errno == EEXIST) {
                    return skip();
                }
                problem = Problem(what, step.first, errno);
                return false;
            }
            Changed();
            return done();
        }
    }
    return true;
}

bool UpdateCommit::UndoCall(const std::function<bool()>& call) {
    ++undoCalls_;
    if (UndoFailsForTest(undoCalls_) || !call()) {
        return false;
    }
    StopHereForTest(("undo-" + std::to_string(undoCalls_)).c_str());
    return true;
}

bool UpdateCommit::UndoRemove(const std::string& path) {
    return !Exists(path) || UndoCall([&] { return unlink(path.c_str()) == 0; });
}

bool UpdateCommit::UndoRename(const std::string& from, const std::string& to) {
    return UndoCall([&] {
        return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
    });
}

bool UpdateCommit::UndoReplace(const UpdateStep& step, const Progress& progress) {
    const std::string& staged = step.first;
    const std::string& target = step.second;
    const std::string& aside = step.aside;
    if (progress.mark == Mark::None) {
        // Nothing was changed: only the staged file goes.
        return UndoRemove(staged);
    }
    // The staged file is there as long as the target was not replaced: no
    // undo of ours ever brings it back. One of the earlier release did,
    // before the old file took its name back: the old file may have only
    // its private name left.
    if (Exists(staged)) {
        if (!Exists(target) && Exists(aside) && !UndoRename(aside, target)) {
            return false;
        }
        return UndoRemove(aside) && UndoRemove(staged);
    }
    if (progress.createsTarget) {
        return UndoRemove(target);
    }
    // The old file takes its name back over the new one. Once it has, the
    // second name is gone and there is nothing left to do. Were both still
    // names of the old file (its staged file vanished before the rename),
    // the rename leaves both, and the second name goes.
    if (!Exists(aside)) {
        return true;
    }
    return UndoCall([&] { return rename(aside.c_str(), target.c_str()) == 0; }) &&
           UndoRemove(aside);
}

bool UpdateCommit::UndoSwap(const UpdateStep& step) {
    // Both files belong to the installation, so the files alone tell: the
    // one given for the target first takes its own name back, then the old
    // target comes back from its private name.
    const std::string& given = step.first;
    const std::string& target = step.second;
    const std::string& aside = step.aside;
    if (!Exists(given) && Exists(target) && !UndoRename(target, given)) {
        return false;
    }
    if (!Exists(aside)) {
        return true;
    }
    return Exists(target) ? UndoRemove(aside) : UndoRename(aside, target);
}

bool UpdateCommit::Backward(size_t index) {
    const UpdateStep& step = steps_[index];
    Progress& progress = progress_[index];
    if (progress.mark == Mark::Skipped) {
        // Passed over: at most its staged file is left, where it may be reached.
        return step.kind != UpdateStep::Kind::Replace || !Within(step.first) ||
               UndoRemove(step.first);
    }
    for (const std::string* path : {&step.first, &step.second, &step.aside}) {
        if (!path->empty() && !Within(*path)) {
            errno = EXDEV;
            return false;
        }
    }
    bool ok = true;
    switch (step.kind) {
        case UpdateStep::Kind::Folder:
            // Left when something else was put in it, or in its place,
            // meanwhile.
            ok = UndoCall([&] {
                return rmdir(step.first.c_str()) == 0 || errno == ENOENT || errno == ENOTEMPTY ||
                       errno == EEXIST || errno == ENOTDIR;
            });
            break;

        case UpdateStep::Kind::Replace:
            ok = UndoReplace(step, progress);
            break;

        case UpdateStep::Kind::Swap:
            ok = progress.mark == Mark::None || UndoSwap(step);
            break;

        case UpdateStep::Kind::Delete:
            // The private name tells: the file waits there until put back.
            ok = !Exists(step.aside) || UndoRename(step.aside, step.first);
            break;

        case UpdateStep::Kind::Rename:
            // Begun means the source was there and the target free.
            if (progress.mark != Mark::None && !Exists(step.first) && Exists(step.second)) {
                ok = UndoRename(step.second, step.first);
            }
            break;

        case UpdateStep::Kind::Copy:
            ok = progress.mark == Mark::None || UndoRemove(step.second);
            break;
    }
    // A folder is judged by itself: only a folder step before it, which an
    // undo reaches later, could bring it back.
    if (!ok || progress.mark == Mark::None || step.kind == UpdateStep::Kind::Folder) {
        return ok;
    }
    // On the disk before the mark, and the mark before the next step: from
    // here on no undo judges this step by its files again, which an earlier
    // step's undo may bring back under the same names.
    std::set<std::string> folders;
    for (const std::string* path : {&step.first, &step.second, &step.aside}) {
        if (!path->empty() && StateOf(FolderOf(*path)) == State::Folder) {
            folders.insert(FolderOf(*path));
        }
    }
    for (const std::string& folder : folders) {
        if (!UndoCall([&] { return SyncFolder(folder); })) {
            return false;
        }
    }
    if (!UndoCall([&] {
            bool synced = false;
            return AppendMark("undone " + std::to_string(index), &synced) && synced;
        })) {
        return false;
    }
    progress.undone = true;
    return true;
}

bool UpdateCommit::UndoAll() {
    for (size_t index = steps_.size(); index-- > 0;) {
        if (!progress_[index].undone && !Backward(index)) {
            return false;
        }
    }
    // Everything is back: the journal goes.
    if (!UndoCall([&] { return unlink(journal_.c_str()) == 0; })) {
        return false;
    }
    (void)SyncFolder(folder_);
    return true;
}

bool UpdateCommit::FinishAll() {
    bool ok = true;
    for (size_t index = 0; index < steps_.size(); ++index) {
        const UpdateStep& step = steps_[index];
        if (!step.aside.empty() && Within(step.aside) && Exists(step.aside)) {
            ok = unlink(step.aside.c_str()) == 0 && ok;
            Changed();
        }
        // A staged file of a step that was passed over.
        if (step.kind == UpdateStep::Kind::Replace && progress_[index].mark == Mark::Skipped &&
            Within(step.first) && Exists(step.first)) {
            ok = unlink(step.first.c_str()) == 0 && ok;
        }
    }
    if (ok) {
        ok = unlink(journal_.c_str()) == 0;
        (void)SyncFolder(folder_);
    }
    return ok;
}

bool UpdateCommit::Run(std::wstring& problem, const std::function<bool()>& stop) {
    problem.clear();
    if (!WriteJournal(problem)) {
        return false;
    }
    Changed();
    bool ok = true;
    for (size_t index = 0; index < steps_.size() && ok; ++index) {
        if (stop && stop()) {
            ok = false;
            break;
        }
        ok = Forward(index, problem);
    }
    if (ok && stop && stop()) {
        ok = false;
    }
    bool synced = false;
    if (ok && AppendMark("commit", &synced)) {
        committed_ = true;
        Changed();
        // The update stands either way. A commit mark that may not be on the
        // disk keeps the old files until a start finds the mark, or does not
        // after a crash and undoes the update with them.
        if (synced && !FinishAll()) {
            // What is left the next start tidies away.
        }
        return true;
    }
    if (ok) {
        problem = Problem(L"Unable to write", journal_, errno);
    }
    if (!UndoAll()) {
        problem += L"\n\r";
        problem += kUndoUnfinished;
    }
    return false;
}

UpdateRecovery RecoverInterruptedUpdate(const std::string& folder) {
    const std::string path = folder + "/" + kUpdateJournalName;
    if (!Exists(path)) {
        return UpdateRecovery::Nothing;
    }
    std::optional<ParsedJournal> journal = ReadJournal(folder, path);
    if (!journal) {
        return UpdateRecovery::Failed;
    }
    if (!journal->complete) {
        // Killed while the journal was written: nothing had changed yet.
        return unlink(path.c_str()) == 0 ? UpdateRecovery::Nothing : UpdateRecovery::Failed;
    }
    UpdateCommit commit(folder, std::move(journal->steps));
    if (!commit.TakeMarks(journal->marks, journal->version)) {
        return UpdateRecovery::Failed;
    }
    // A journal that names anything outside is no journal of ours: nothing
    // it names is touched.
    if (!commit.StaysWithin()) {
        return UpdateRecovery::Failed;
    }
    if (commit.committed_) {
        return commit.FinishAll() ? UpdateRecovery::Finished : UpdateRecovery::Failed;
    }
    // An old journal is judged once, before anything changes, and kept in
    // today's form, so that an undo killed later never judges it again.
    if (journal->version == 1) {
        commit.JudgeOldJournal();
        if (!commit.RewriteJournal()) {
            return UpdateRecovery::Failed;
        }
    }
    return commit.UndoAll() ? UpdateRecovery::Undone : UpdateRecovery::Failed;
}

std::set<std::string> FilesNamedByJournal(const std::string& folder) {
    std::set<std::string> names;
    const std::string path = folder + "/" + kUpdateJournalName;
    if (std::optional<ParsedJournal> journal = ReadJournal(folder, path)) {
        for (const UpdateStep& step : journal->steps) {
            for (const std::string* name : {&step.first, &step.second, &step.aside}) {
                if (!name->empty()) {
                    names.insert(*name);
                }
            }
        }
    }
    return names;
}

}  // namespace platform
