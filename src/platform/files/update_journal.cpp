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
#include "platform/files/test_stop.h"
#include "platform/text/codecs.h"

namespace platform {

namespace {

constexpr char kHeader[] = "Brisko2 update journal 1";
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
// installation) whose every change fails with EIO.
bool FailsForTest([[maybe_unused]] const std::string& relative) {
#ifdef PLAKATO_TEST_HOOKS
    const char* chosen = std::getenv("PLAKATO_TEST_FAIL_PATH");
    if (chosen && relative == chosen) {
        errno = EIO;
        return true;
    }
#endif
    return false;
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

// Copies a regular file to a name that must be free; the copy appears whole
// or not at all. False with errno.
bool CopyFileNoReplace(const std::string& from, const std::string& to) {
    const int source = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (source < 0) {
        return false;
    }
    struct stat st;
    if (fstat(source, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(source);
        errno = EINVAL;
        return false;
    }
    AtomicFileOptions options;
    options.mode = st.st_mode & 07777;
    options.keepMode = false;
    options.noReplace = true;
    AtomicFile copy(FromUtf8(to), options);
    char buffer[65536];
    ssize_t n = 0;
    while (copy.IsOpen() && (n = read(source, buffer, sizeof buffer)) > 0 &&
           copy.Write(std::string_view(buffer, static_cast<size_t>(n)))) {
    }
    const int readError = n < 0 ? errno : 0;
    close(source);
    if (readError != 0) {
        errno = readError;
        return false;
    }
    if (copy.IsOpen() && n == 0 && copy.Commit()) {
        return true;
    }
    if (Exists(to)) {
        errno = EEXIST;
    } else if (errno == 0) {
        errno = EIO;
    }
    return false;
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
    std::vector<std::string> marks;  // "begin 3", "done 3", "skip 3", "commit"
    bool complete = false;           // the step list was written whole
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
            if (line != kHeader) {
                return std::nullopt;
            }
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
      marks_(steps_.size(), Mark::None) {}

void UpdateCommit::Changed() {
    ++changes_;
    StopHereForTest(("commit-" + std::to_string(changes_)).c_str());
}

bool UpdateCommit::WriteJournal(std::wstring& problem) {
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
    AtomicFileOptions options;
    options.mode = 0644;
    options.keepMode = false;
    options.noReplace = true;
    std::wstring error;
    if (!WriteFileAtomically(FromUtf8(journal_), text, options, &error)) {
        problem = L"Unable to write " + FromUtf8(journal_) + L": " + error;
        return false;
    }
    return true;
}

bool UpdateCommit::AppendMark(const std::string& line) {
    const int fd = open(journal_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    const std::string text = line + "\n";
    // Page cache is enough against a kill; only the commit mark must also
    // survive a crash of the machine.
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (ok && line == "commit") {
        ok = fsync(fd) == 0;
    }
    return close(fd) == 0 && ok;
}

bool UpdateCommit::Forward(size_t index, std::wstring& problem) {
    const UpdateStep& step = steps_[index];
    const std::string number = std::to_string(index);
    auto skip = [&] {
        marks_[index] = Mark::Skipped;
        if (!AppendMark("skip " + number)) {
            problem = Problem(L"Unable to write", journal_, errno);
            return false;
        }
        return true;
    };
    auto done = [&] {
        marks_[index] = Mark::Done;
        if (!AppendMark("done " + number)) {
            problem = Problem(L"Unable to write", journal_, errno);
            return false;
        }
        Changed();
        return true;
    };
    auto begin = [&] {
        marks_[index] = Mark::Begun;
        if (!AppendMark("begin " + number)) {
            problem = Problem(L"Unable to write", journal_, errno);
            return false;
        }
        return true;
    };
    const std::string firstRelative = step.first.substr(folder_.size() + 1);

    // A step before this one may have turned the way into a link that leads
    // out of the folder: then this step is passed over.
    const std::optional<std::string> root = RealPath(folder_);
    auto inside = [&](const std::string& path) {
        const std::optional<std::string> parent = RealPath(FolderOf(path));
        return root && parent &&
               (*parent == *root || (parent->starts_with(*root) && (*parent)[root->size()] == '/'));
    };

    switch (step.kind) {
        case UpdateStep::Kind::Folder:
            marks_[index] = Mark::Done;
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
            if (!begin()) {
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

bool UpdateCommit::Backward(size_t index) {
    const UpdateStep& step = steps_[index];
    const Mark mark = marks_[index];
    bool ok = true;
    auto undo = [&](bool result) {
        ok = ok && result;
        if (result) {
            Changed();
        }
    };
    switch (step.kind) {
        case UpdateStep::Kind::Folder:
            rmdir(step.first.c_str());
            break;

        case UpdateStep::Kind::Replace:
        case UpdateStep::Kind::Swap: {
            // The staged file tells the state: still there, the target was
            // never replaced (or has been given back); gone, the target holds
            // it and the old file waits under the private name, if there was
            // one.
            const bool keepStaged = step.kind == UpdateStep::Kind::Swap;
            if (!Exists(step.first) && mark != Mark::Skipped && Exists(step.second)) {
                undo(rename(step.second.c_str(), step.first.c_str()) == 0);
            }
            if (ok && Exists(step.first) && Exists(step.aside)) {
                undo(Exists(step.second) ? unlink(step.aside.c_str()) == 0
                                         : rename(step.aside.c_str(), step.second.c_str()) == 0);
            }
            if (ok && !keepStaged && Exists(step.first)) {
                undo(unlink(step.first.c_str()) == 0);
            }
            break;
        }

        case UpdateStep::Kind::Delete:
            if (Exists(step.aside)) {
                undo(renameat2(AT_FDCWD, step.aside.c_str(), AT_FDCWD, step.first.c_str(),
                               RENAME_NOREPLACE) == 0);
            }
            break;

        case UpdateStep::Kind::Rename:
            // Begun means the source was there and the target free.
            if ((mark == Mark::Done || mark == Mark::Begun) && !Exists(step.first) &&
                Exists(step.second)) {
                undo(renameat2(AT_FDCWD, step.second.c_str(), AT_FDCWD, step.first.c_str(),
                               RENAME_NOREPLACE) == 0);
            }
            break;

        case UpdateStep::Kind::Copy:
            if ((mark == Mark::Done || mark == Mark::Begun) && Exists(step.second)) {
                undo(unlink(step.second.c_str()) == 0);
            }
            break;
    }
    return ok;
}

bool UpdateCommit::UndoAll() {
    bool ok = true;
    for (size_t index = steps_.size(); index-- > 0;) {
        ok = Backward(index) && ok;
    }
    if (ok) {
        ok = unlink(journal_.c_str()) == 0;
    }
    return ok;
}

bool UpdateCommit::FinishAll() {
    bool ok = true;
    for (size_t index = 0; index < steps_.size(); ++index) {
        const UpdateStep& step = steps_[index];
        if (!step.aside.empty() && Exists(step.aside)) {
            ok = unlink(step.aside.c_str()) == 0 && ok;
            Changed();
        }
        // A staged file of a step that was passed over.
        if (step.kind == UpdateStep::Kind::Replace && marks_[index] == Mark::Skipped &&
            Exists(step.first)) {
            ok = unlink(step.first.c_str()) == 0 && ok;
        }
    }
    if (ok) {
        ok = unlink(journal_.c_str()) == 0;
        const int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            (void)fsync(fd);
            close(fd);
        }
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
    if (ok && AppendMark("commit")) {
        Changed();
        if (!FinishAll()) {
            // The update stands; what is left the next start tidies away.
        }
        return true;
    }
    if (ok) {
        problem = Problem(L"Unable to write", journal_, errno);
    }
    if (!UndoAll()) {
        problem += L"\n\rSome files could not be put back; the next start tries again.";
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
    const size_t count = commit.steps_.size();
    bool committed = false;
    for (const std::string& mark : journal->marks) {
        if (mark == "commit") {
            committed = true;
            continue;
        }
        const size_t blank = mark.find(' ');
        const std::optional<size_t> index =
            blank == std::string::npos ? std::nullopt
                                       : Index(std::string_view(mark).substr(blank + 1), count);
        if (!index) {
            return UpdateRecovery::Failed;
        }
        const std::string word = mark.substr(0, blank);
        if (word == "begin") {
            commit.marks_[*index] = UpdateCommit::Mark::Begun;
        } else if (word == "done") {
            commit.marks_[*index] = UpdateCommit::Mark::Done;
        } else if (word == "skip") {
            commit.marks_[*index] = UpdateCommit::Mark::Skipped;
        } else {
            return UpdateRecovery::Failed;
        }
    }
    if (committed) {
        return commit.FinishAll() ? UpdateRecovery::Finished : UpdateRecovery::Failed;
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
