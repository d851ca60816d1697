// The journalled commit of an update, each run in a process of its own and
// stopped dead after one of its changes, as a kill -9 there would, or with
// one of its calls failing. Whatever the commit, its undo and the recoveries
// went through, two starts after them leave the installation all old when
// the commit had not been marked and all new when it had, with nothing else
// in it, and tell once what happened.
#include "platform/files/update_journal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "platform/text/codecs.h"
#include "tests/platform/files/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::UpdateRecovery;
using platform::UpdateStep;
using testing_support::TempFolder;
using Kind = UpdateStep::Kind;
using Environment = std::vector<std::pair<std::string, std::string>>;
// Every entry below a folder: a file's bytes and mode, "<folder>", "<link>"
// or "<other>".
using Files = std::map<std::string, std::string>;

// What a start answers, or kKilled when the test's stop ended it.
constexpr int kKilled = 100;
// A commit that stood but told a problem, and one whose problem does not
// name the failing call's error.
constexpr int kStoodWithProblem = 2;
constexpr int kUnnamed = 10;
// Far beyond the changes of any table here: a loop that would not end.
constexpr int kMostChanges = 200;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Entry(const std::string& bytes, int mode) {
    std::ostringstream text;
    text << bytes << " (" << std::oct << mode << ")";
    return text.str();
}

Files Snapshot(const std::string& folder) {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_symlink()) {
            files[name] = "<link>";
        } else if (entry.is_directory()) {
            files[name] = "<folder>";
        } else if (!entry.is_regular_file()) {
            files[name] = "<other>";
        } else {
            files[name] =
                Entry(Bytes(entry.path()), static_cast<int>(entry.status().permissions()));
        }
    }
    return files;
}

struct File {
    std::string name;
    std::string bytes;
    int mode = 0644;
};

void WriteIn(const std::string& folder, const File& file) {
    const std::string path = folder + "/" + file.name;
    std::ofstream(path, std::ios::binary) << file.bytes;
    fs::permissions(path, static_cast<fs::perms>(file.mode));
}

// An update as Brisko2 commits it: the installation before, what was
// staged for it, its steps (paths relative to the installation) and the
// whole installation after it.
struct Update {
    const char* name;
    std::vector<File> before;
    std::vector<std::string> madeFolders;
    std::vector<File> staged;
    std::vector<UpdateStep> steps;
    std::vector<File> after;
    std::vector<std::string> afterFolders;
};

Files Expected(const std::vector<File>& files, const std::vector<std::string>& folders = {}) {
    Files expected;
    for (const File& file : files) {
        expected[file.name] = Entry(file.bytes, file.mode);
    }
    for (const std::string& folder : folders) {
        expected[folder] = "<folder>";
    }
    return expected;
}

// The update of five lines users met: two files and the program replaced,
// a file deleted, one renamed.
Update FiveLines() {
    Update update;
    update.name = "five lines";
    update.before = {{"Plakato", "old Plakato", 0755},
                     {"a.txt", "old a"},
                     {"b.txt", "old b"},
                     {"del.txt", "to be deleted"},
                     {"ren.txt", "renamed"}};
    update.staged = {{".Brisko2-staged-a00000", "new a"},
                     {".Brisko2-staged-p00000", "new Plakato", 0755},
                     {".Brisko2-staged-b00000", "new b"}};
    update.steps = {
        {Kind::Replace, ".Brisko2-staged-a00000", "a.txt", ".Brisko2-aside-a00000"},
        {Kind::Replace, ".Brisko2-staged-p00000", "Plakato", ".Brisko2-aside-p00000"},
        {Kind::Delete, "del.txt", "", ".Brisko2-aside-d00000"},
        {Kind::Rename, "ren.txt", "ren2.txt", ""},
        {Kind::Replace, ".Brisko2-staged-b00000", "b.txt", ".Brisko2-aside-b00000"},
    };
    update.after = {{"Plakato", "new Plakato", 0755},
                    {"a.txt", "new a"},
                    {"b.txt", "new b"},
                    {"ren2.txt", "renamed"}};
    return update;
}

// The same with a step of every other kind: a folder made for a new file,
// and a copy.
Update EveryKind() {
    Update update = FiveLines();
    update.name = "every kind of step";
    update.before.push_back({"c.txt", "copied"});
    update.madeFolders = {"sub"};
    update.staged.push_back({"sub/.Brisko2-staged-n00000", "new file"});
    update.steps.insert(update.steps.begin(), {Kind::Folder, "sub", "", ""});
    update.steps.insert(update.steps.end() - 1, {{Kind::Copy, "c.txt", "c2.txt", ""},
                                                 {Kind::Replace, "sub/.Brisko2-staged-n00000",
                                                  "sub/new.txt", "sub/.Brisko2-aside-n00000"}});
    update.after.push_back({"c.txt", "copied"});
    update.after.push_back({"c2.txt", "copied"});
    update.after.push_back({"sub/new.txt", "new file"});
    update.afterFolders = {"sub"};
    return update;
}

// A restore on a file system that cannot swap two names in one step.
Update Restore() {
    Update update;
    update.name = "restore";
    update.before = {{"Plakato", "current", 0755}, {"Plakato.prev", "previous", 0755}};
    update.steps = {{Kind::Swap, "Plakato.prev", "Plakato", ".Brisko2-aside-s00000"},
                    {Kind::Rename, ".Brisko2-aside-s00000", "Plakato.prev", ""}};
    update.after = {{"Plakato", "previous", 0755}, {"Plakato.prev", "current", 0755}};
    return update;
}

int Answer(UpdateRecovery recovery) {
    return static_cast<int>(recovery);
}

Update UpdateNamed(const std::string& name) {
    for (Update update : {FiveLines(), EveryKind(), Restore()}) {
        if (update.name == name) {
            return update;
        }
    }
    return {};
}

// The steps of `update` with the paths of an installation in `folder`.
std::vector<UpdateStep> StepsIn(const Update& update, const std::string& folder) {
    std::vector<UpdateStep> steps = update.steps;
    for (UpdateStep& step : steps) {
        for (std::string* path : {&step.first, &step.second, &step.aside}) {
            if (!path->empty()) {
                *path = folder + "/" + *path;
            }
        }
    }
    return steps;
}

// A run in a process of its own, with `environment` added: the commit of
// the update named, or a recovery.
struct Request {
    bool commit = false;
    std::string update;
    std::string folder;
    Environment environment;
};

// The commit's answer is 0 when it stood and 1 when it was undone.
int Carry(const Request& request) {
    for (const auto& [name, value] : request.environment) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    if (!request.commit) {
        return Answer(platform::RecoverInterruptedUpdate(request.folder));
    }
    std::wstring problem;
    const bool stood =
        platform::UpdateCommit(request.folder, StepsIn(UpdateNamed(request.update), request.folder))
            .Run(problem);
    // A failing call the test chose is named by the problem.
    const char* error = std::getenv("PLAKATO_TEST_FAIL_ERRNO");
    const std::string named = error ? error : "";
    const std::string reason = std::strerror(named == "ENOSPC"  ? ENOSPC
                                             : named == "EROFS" ? EROFS
                                                                : EIO);
    const int unnamed = std::getenv("PLAKATO_TEST_FAIL_CALL") && !problem.empty() &&
                                platform::ToUtf8(problem).find(reason) == std::string::npos
                            ? kUnnamed
                            : 0;
    return (stood ? (problem.empty() ? 0 : kStoodWithProblem) : 1) + unnamed;
}

bool Transfer(int fd, void* data, size_t size, bool reading) {
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = reading ? read(fd, bytes, size) : write(fd, bytes, size);
        if (n <= 0 && !(n < 0 && errno == EINTR)) {
            return false;
        }
        bytes += n > 0 ? n : 0;
        size -= n > 0 ? static_cast<size_t>(n) : 0;
    }
    return true;
}

// Runs requests each in a child of one small process forked at the first
// request. A fork of the test process itself grows dearer with all the
// memory it has touched, many times over under a sanitizer, which keeps
// freed memory for a while.
class Runner {
  public:
    static Runner& Get() {
        static Runner runner;
        return runner;
    }
    ~Runner() {
        close(requests_);
        close(answers_);
        waitpid(pid_, nullptr, 0);
    }

    // The child's answer, kKilled when SIGKILL ended it, -1 on another end.
    int Run(const Request& request) {
        std::string text = std::string(request.commit ? "c" : "r") + "\n" + request.update + "\n" +
                           request.folder + "\n";
        for (const auto& [name, value] : request.environment) {
            text += name + "\n" + value + "\n";
        }
        uint32_t size = static_cast<uint32_t>(text.size());
        int answer = -1;
        if (!Transfer(requests_, &size, sizeof size, false) ||
            !Transfer(requests_, text.data(), size, false) ||
            !Transfer(answers_, &answer, sizeof answer, true)) {
            return -1;
        }
        return answer;
    }

  private:
    Runner() {
        int requests[2] = {-1, -1};
        int answers[2] = {-1, -1};
        EXPECT_EQ(pipe2(requests, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(answers, O_CLOEXEC), 0);
        pid_ = fork();
        if (pid_ == 0) {
            close(requests[1]);
            close(answers[0]);
            Serve(requests[0], answers[1]);
        }
        close(requests[0]);
        close(answers[1]);
        requests_ = requests[1];
        answers_ = answers[0];
    }

    [[noreturn]] static void Serve(int requests, int answers) {
        for (;;) {
            uint32_t size = 0;
            std::string text;
            if (!Transfer(requests, &size, sizeof size, true)) {
                _exit(0);
            }
            text.resize(size);
            if (!Transfer(requests, text.data(), size, true)) {
                _exit(0);
            }
            std::vector<std::string> fields;
            std::istringstream in(text);
            for (std::string field; std::getline(in, field);) {
                fields.push_back(field);
            }
            Request request;
            request.commit = fields.at(0) == "c";
            request.update = fields.at(1);
            request.folder = fields.at(2);
            for (size_t i = 3; i + 1 < fields.size(); i += 2) {
                request.environment.emplace_back(fields[i], fields[i + 1]);
            }
            const pid_t pid = fork();
            if (pid == 0) {
                _exit(Carry(request));
            }
            int status = 0;
            int answer = -1;
            if (pid > 0 && waitpid(pid, &status, 0) == pid) {
                answer = WIFEXITED(status)                                    ? WEXITSTATUS(status)
                         : WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? kKilled
                                                                              : -1;
            }
            if (!Transfer(answers, &answer, sizeof answer, false)) {
                _exit(0);
            }
        }
    }

    pid_t pid_ = -1;
    int requests_ = -1;
    int answers_ = -1;
};

// One installation with an update staged in it.
class Installation {
  public:
    explicit Installation(const Update& update) : update_(update) {
        for (const File& file : update.before) {
            Write(file);
        }
        for (const std::string& folder : update.madeFolders) {
            fs::create_directory(Path(folder));
        }
        for (const File& file : update.staged) {
            Write(file);
        }
    }

    std::string Path(const std::string& name) const { return folder_.NativePath(name); }
    std::string Journal() const { return Bytes(Path(platform::kUpdateJournalName)); }
    bool HasJournal() const { return fs::exists(Path(platform::kUpdateJournalName)); }
    bool Committed() const { return Journal().find("\ncommit\n") != std::string::npos; }
    Files Now() const { return Snapshot(folder_.native()); }

    // 0 when the commit stood, 1 when it was undone.
    int Commit(const Environment& environment) const {
        return Runner::Get().Run({true, update_.name, folder_.native(), environment});
    }
    // A start with the environment given runs in a process of its own, as
    // it may be stopped dead; one without, here.
    int Recover(const Environment& environment = {}) const {
        if (environment.empty()) {
            return Answer(platform::RecoverInterruptedUpdate(folder_.native()));
        }
        return Runner::Get().Run({false, "", folder_.native(), environment});
    }

    // Two starts after whatever came before: all new when the journal held
    // the commit mark, else all old; the first start tells what it did,
    // unless an earlier one had ended the journal, the second has nothing
    // to tell.
    void ExpectTwoStartsToEndWhole(bool updated) const {
        const bool pending = HasJournal();
        EXPECT_EQ(Recover(), Answer(!pending  ? UpdateRecovery::Nothing
                                    : updated ? UpdateRecovery::Finished
                                              : UpdateRecovery::Undone));
        EXPECT_EQ(Recover(), Answer(UpdateRecovery::Nothing));
        EXPECT_EQ(Now(), updated ? Expected(update_.after, update_.afterFolders)
                                 : Expected(update_.before));
    }

  private:
    void Write(const File& file) const { WriteIn(folder_.native(), file); }

    TempFolder folder_;
    const Update& update_;
};

Environment StopAt(const std::string& step) {
    return {{"PLAKATO_TEST_STOP_AT", step}};
}

// The journal as the earlier release wrote it: an older header and no
// beginning marked for a replacement.
void ToEarlierForm(const Installation& installation, const Update& update) {
    std::istringstream in(installation.Journal());
    std::string text;
    bool header = true;
    for (std::string line; std::getline(in, line);) {
        if (header) {
            line = "Brisko2 update journal 1";
            header = false;
        }
        const bool begin = line.starts_with("begin ") || line.starts_with("new ");
        if (begin &&
            update.steps[std::stoul(line.substr(line.find(' ') + 1))].kind == Kind::Replace) {
            continue;
        }
        text += line + "\n";
    }
    std::ofstream(installation.Path(platform::kUpdateJournalName), std::ios::binary) << text;
}

// Stopped dead after every change of the commit, and then its recovery
// stopped dead after each of its first `recoveryStops` changes (the undo, or
// the clean-up after the commit mark): two starts then end it whole.
void KillTheCommitThenTheRecovery(const Update& update, bool earlierForm, int recoveryStops) {
    int stops = 0;
    for (int change = 1; change < kMostChanges; ++change) {
        SCOPED_TRACE("the commit stopped after change " + std::to_string(change));
        const std::string commitStop = "commit-" + std::to_string(change);
        bool committed = false;
        {
            Installation installation(update);
            if (installation.Commit(StopAt(commitStop)) != kKilled) {
                // Ran through: the update stands, and nothing is left of it.
                EXPECT_FALSE(installation.HasJournal());
                installation.ExpectTwoStartsToEndWhole(true);
                break;
            }
            committed = installation.Committed();
        }
        ++stops;
        for (int again = 1; again <= recoveryStops; ++again) {
            SCOPED_TRACE("the recovery stopped after change " + std::to_string(again));
            Installation installation(update);
            ASSERT_EQ(installation.Commit(StopAt(commitStop)), kKilled);
            if (earlierForm) {
                ToEarlierForm(installation, update);
            }
            const int answer = installation.Recover(
                StopAt((committed ? "commit-" : "undo-") + std::to_string(again)));
            installation.ExpectTwoStartsToEndWhole(committed);
            if (answer != kKilled) {
                EXPECT_EQ(answer,
                          Answer(committed ? UpdateRecovery::Finished : UpdateRecovery::Undone));
                break;
            }
        }
    }
    EXPECT_GE(stops, static_cast<int>(update.steps.size()));
}

TEST(UpdateJournal, ASecondKillAtEveryStepOfTheRecoveryEndsAllOldOrAllNew) {
    for (const Update& update : {EveryKind(), Restore()}) {
        SCOPED_TRACE(update.name);
        KillTheCommitThenTheRecovery(update, false, kMostChanges);
    }
}

// The commit stopped dead after each of its changes before the commit mark,
// then a recovery with one of its calls failing: it leaves the journal for
// the next start, which ends it.
TEST(UpdateJournal, AFailingCallAtEveryStepOfTheRecoveryEndsAllOld) {
    for (const Update& update : {EveryKind(), Restore()}) {
        SCOPED_TRACE(update.name);
        for (int change = 1; change < kMostChanges; ++change) {
            SCOPED_TRACE("the commit stopped after change " + std::to_string(change));
            const std::string commitStop = "commit-" + std::to_string(change);
            {
                Installation installation(update);
                if (installation.Commit(StopAt(commitStop)) != kKilled ||
                    installation.Committed()) {
                    break;
                }
            }
            for (int call = 1; call < kMostChanges; ++call) {
                SCOPED_TRACE("undo call " + std::to_string(call) + " failing");
                Installation installation(update);
                ASSERT_EQ(installation.Commit(StopAt(commitStop)), kKilled);
                const int answer =
                    installation.Recover({{"PLAKATO_TEST_FAIL_UNDO_AT", std::to_string(call)}});
                if (answer == Answer(UpdateRecovery::Undone)) {
                    installation.ExpectTwoStartsToEndWhole(false);
                    break;
                }
                EXPECT_EQ(answer, Answer(UpdateRecovery::Failed));
                EXPECT_TRUE(installation.HasJournal());
                installation.ExpectTwoStartsToEndWhole(false);
            }
        }
    }
}

// Judged once from its files and written again in today's form before the
// undo changes anything: a kill after the first change of the undo is
// enough to show that a later start does not judge it again.
TEST(UpdateJournal, AJournalOfTheEarlierFormIsStillCarriedOut) {
    KillTheCommitThenTheRecovery(FiveLines(), true, 1);
}

// A step failing in the commit makes it undo everything at once: that undo
// stopped dead after each of its changes, or with one of its calls failing.
TEST(UpdateJournal, TheUndoOfAFailedCommitSurvivesAKillOrAFailingCall) {
    struct Case {
        Update update;
        const char* failing;  // the file whose change fails
    };
    const Case cases[] = {
        {EveryKind(), "ren.txt"},
        {EveryKind(), "b.txt"},
        {Restore(), ".Brisko2-aside-s00000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.update.name) + ", " + c.failing + " failing");
        for (const bool kill : {true, false}) {
            for (int call = 1; call < kMostChanges; ++call) {
                SCOPED_TRACE((kill ? "stopped after undo change " : "failing undo call ") +
                             std::to_string(call));
                Installation installation(c.update);
                const int answer = installation.Commit(
                    {{"PLAKATO_TEST_FAIL_PATH", c.failing},
                     {kill ? "PLAKATO_TEST_STOP_AT" : "PLAKATO_TEST_FAIL_UNDO_AT",
                      (kill ? "undo-" : "") + std::to_string(call)}});
                if (answer != kKilled) {
                    EXPECT_EQ(answer, 1);
                }
                const bool ranThrough = answer != kKilled && !installation.HasJournal();
                installation.ExpectTwoStartsToEndWhole(false);
                if (ranThrough) {
                    break;
                }
            }
        }
    }
}

// Start after start, each killed after the first change of its own: every
// one takes the undo, or the clean-up after the commit mark, one change
// further, and none undoes what an earlier one put back. From the two stops
// of the commit that leave the most to do: just before its mark, and just
// after.
TEST(UpdateJournal, AnyNumberOfKillsDuringTheRecoveryEndWhole) {
    for (const Update& update : {EveryKind(), Restore()}) {
        SCOPED_TRACE(update.name);
        auto recoverStartAfterStart = [&](int change) {
            SCOPED_TRACE("the commit stopped after change " + std::to_string(change));
            Installation installation(update);
            ASSERT_EQ(installation.Commit(StopAt("commit-" + std::to_string(change))), kKilled);
            const bool committed = installation.Committed();
            int starts = 0;
            while (installation.Recover(StopAt(committed ? "commit-1" : "undo-1")) == kKilled &&
                   starts < kMostChanges) {
                ++starts;
            }
            // Each step of the undo makes a change or more; the clean-up may
            // have none.
            EXPECT_GE(starts, committed ? 0 : static_cast<int>(update.steps.size()));
            installation.ExpectTwoStartsToEndWhole(committed);
        };
        for (int change = 1; change < kMostChanges; ++change) {
            Installation installation(update);
            ASSERT_EQ(installation.Commit(StopAt("commit-" + std::to_string(change))), kKilled);
            if (installation.Committed()) {
                recoverStartAfterStart(change - 1);
                recoverStartAfterStart(change);
                break;
            }
        }
    }
}

// What an undo of the earlier release left when it was stopped half-way
// through a replacement: it gave the new file its staged name back, then
// the old file its own name, and removed the staged file last. With the
// replacement marked done, or stopped before its mark.
TEST(UpdateJournal, AnUndoOfTheEarlierReleaseStoppedHalfWayIsTakenUp) {
    struct Case {
        const char* name;
        std::vector<File> left;
    };
    const Case cases[] = {
        {"the new file under its staged name",
         {{".Brisko2-staged-a00000", "new a"}, {".Brisko2-aside-a00000", "old a"}}},
        {"the old file under its name too",
         {{".Brisko2-staged-a00000", "new a"}, {"a.txt", "old a"}}},
    };
    for (const bool marked : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (marked ? ", marked done" : ", not marked"));
            TempFolder folder;
            for (const File& file : c.left) {
                WriteIn(folder.native(), file);
            }
            folder.WriteBytes(
                platform::kUpdateJournalName,
                std::string("Brisko2 update journal 1\n"
                            "R\t.Brisko2-staged-a00000\t.Brisko2-aside-a00000\ta.txt\n"
                            "end\n") +
                    (marked ? "done 0\n" : ""));
            EXPECT_EQ(Answer(platform::RecoverInterruptedUpdate(folder.native())),
                      Answer(UpdateRecovery::Undone));
            EXPECT_EQ(Answer(platform::RecoverInterruptedUpdate(folder.native())),
                      Answer(UpdateRecovery::Nothing));
            EXPECT_EQ(Snapshot(folder.native()), Expected({{"a.txt", "old a"}}));
        }
    }
}

// Journals no commit of ours writes: one reaching through a link out of the
// installation is left alone, with everything it names; one replacing the
// program whose staged and old files are both gone never removes it.
TEST(UpdateJournal, ACraftedJournalTouchesNothingOutsideAndKeepsTheExecutable) {
    struct Case {
        const char* name;
        const char* journal;
        UpdateRecovery answer;
        // The earlier form marked no undo and no beginning of a
        // replacement: in it "done" alone tells that the program was new.
        bool inEarlierForm = true;
    };
    const Case cases[] = {
        {"a copy into a linked folder", "C\tc.txt\tshared/victim\nend\nbegin 0\ndone 0\n",
         UpdateRecovery::Failed},
        {"a staged file in a linked folder",
         "R\tshared/victim\tshared/.Brisko2-aside-x00000\tshared/t.txt\nend\n",
         UpdateRecovery::Failed},
        {"a new file in a linked folder",
         "R\tshared/.Brisko2-staged-x00000\tshared/.Brisko2-aside-x00000\tshared/victim\nend\n"
         "new 0\ndone 0\n",
         UpdateRecovery::Failed},
        {"an old file in a linked folder, committed",
         "R\t.Brisko2-staged-x00000\tshared/victim\tc.txt\nend\nbegin 0\ndone 0\ncommit\n",
         UpdateRecovery::Failed},
        {"a rename back into a linked folder", "N\tshared/victim\tc.txt\nend\nbegin 0\ndone 0\n",
         UpdateRecovery::Failed},
        {"a path out of the folder", "C\tc.txt\t../outside/victim\nend\nbegin 0\n",
         UpdateRecovery::Failed},
        {"the program, no marks",
         "R\t.Brisko2-staged-p00000\t.Brisko2-aside-p00000\tPlakato\nend\n",
         UpdateRecovery::Undone},
        {"the program, begun",
         "R\t.Brisko2-staged-p00000\t.Brisko2-aside-p00000\tPlakato\nend\nbegin 0\n",
         UpdateRecovery::Undone},
        {"the program, done",
         "R\t.Brisko2-staged-p00000\t.Brisko2-aside-p00000\tPlakato\nend\nbegin 0\ndone 0\n",
         UpdateRecovery::Undone, false},
        {"the program, undone once",
         "R\t.Brisko2-staged-p00000\t.Brisko2-aside-p00000\tPlakato\nend\nbegin 0\ndone 0\n"
         "undone 0\n",
         UpdateRecovery::Undone, false},
    };
    const std::string headers[] = {"Brisko2 update journal 2", "Brisko2 update journal 1"};
    for (const std::string& header : headers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(header + ": " + c.name);
            const std::string journal = header + "\n" + c.journal;
            if (header.ends_with("1") && !c.inEarlierForm) {
                continue;
            }
            TempFolder root;
            const std::string app = root.NativePath("app");
            fs::create_directories(app);
            fs::create_directories(root.NativePath("outside"));
            root.WriteBytes("outside/victim", "not ours");
            root.WriteBytes("app/Plakato", "program");
            fs::permissions(app + "/Plakato", fs::perms(0755));
            root.WriteBytes("app/c.txt", "ours");
            fs::create_directory_symlink(root.NativePath("outside"), app + "/shared");
            root.WriteBytes(std::string("app/") + platform::kUpdateJournalName, journal);
            const Files outside = Snapshot(root.NativePath("outside"));
            Files app_files = Snapshot(app);

            for (int start = 0; start < 2; ++start) {
                const int answer = Answer(platform::RecoverInterruptedUpdate(app));
                EXPECT_EQ(answer,
                          Answer(start == 0                           ? c.answer
                                 : c.answer == UpdateRecovery::Failed ? UpdateRecovery::Failed
                                                                      : UpdateRecovery::Nothing));
            }
            EXPECT_EQ(Snapshot(root.NativePath("outside")), outside);
            // Left alone, or resolved with the program in place.
            if (c.answer == UpdateRecovery::Undone) {
                app_files.erase(platform::kUpdateJournalName);
            }
            EXPECT_EQ(Snapshot(app), app_files);
        }
    }
}

// One call of the commit, of its undo, or of a recovery after a kill just
// before or just after the commit mark failing with EIO, ENOSPC or EROFS:
// each call of each kind in turn, counted in its process. A commit that
// met the failure names it in its problem; by the next start at the latest
// the installation is all old or all new. The undo rules each of these
// runs takes are noted: every row of a kind the updates hold is taken.
TEST(UpdateJournal, AFailingCallAnywhereEndsWholeByTheNextStart) {
    const std::string calls[] = {"rename", "renameat2", "link", "unlink",
                                 "fsync",  "create",    "rmdir"};
    const char* errors[] = {"EIO", "ENOSPC", "EROFS"};
    TempFolder logs;
    const std::string failed = logs.NativePath("failed");
    const std::string rules = logs.NativePath("rules");
    setenv("PLAKATO_TEST_RULE_LOG", rules.c_str(), 1);
    const Environment noting = {{"PLAKATO_TEST_RULE_LOG", rules}};
    auto with = [&](Environment environment) {
        environment.insert(environment.end(), noting.begin(), noting.end());
        return environment;
    };
    std::set<Kind> kinds;
    for (const Update& update : {EveryKind(), Restore()}) {
        SCOPED_TRACE(update.name);
        for (const UpdateStep& step : update.steps) {
            kinds.insert(step.kind);
        }
        // The last stop of the commit before its mark.
        int beforeMark = 0;
        for (int change = 1; change < kMostChanges && beforeMark == 0; ++change) {
            Installation installation(update);
            ASSERT_EQ(installation.Commit(StopAt("commit-" + std::to_string(change))), kKilled);
            beforeMark = installation.Committed() ? change - 1 : 0;
        }
        ASSERT_GT(beforeMark, 0);
        for (const std::string& call : calls) {
            int fired = 0;
            for (int n = 1; n < kMostChanges; ++n) {
                SCOPED_TRACE(call + " " + std::to_string(n) + " failing");
                const Environment failing =
                    with({{"PLAKATO_TEST_FAIL_CALL", call + ":" + std::to_string(n)},
                          {"PLAKATO_TEST_FAIL_ERRNO", errors[n % 3]},
                          {"PLAKATO_TEST_FAIL_LOG", failed}});
                bool any = false;
                {
                    fs::remove(failed);
                    Installation installation(update);
                    const int answer = installation.Commit(failing);
                    const bool met = fs::exists(failed);
                    any = met;
                    EXPECT_LT(answer, kUnnamed);
                    // A second name that cannot be made gets a copy.
                    if (met && call != "link") {
                        EXPECT_NE(answer, 0);
                    }
                    installation.ExpectTwoStartsToEndWhole(answer % kUnnamed != 1);
                }
                for (const int stop : {beforeMark, beforeMark + 1}) {
                    SCOPED_TRACE("recovery after stop " + std::to_string(stop));
                    fs::remove(failed);
                    Installation installation(update);
                    ASSERT_EQ(installation.Commit(with(StopAt("commit-" + std::to_string(stop)))),
                              kKilled);
                    const bool committed = installation.Committed();
                    const int answer = installation.Recover(failing);
                    any = any || fs::exists(failed);
                    EXPECT_TRUE(answer == Answer(UpdateRecovery::Failed) ||
                                answer == Answer(committed ? UpdateRecovery::Finished
                                                           : UpdateRecovery::Undone))
                        << answer;
                    installation.ExpectTwoStartsToEndWhole(committed);
                }
                if (!any) {
                    break;
                }
                ++fired;
            }
            // Every kind of call but the folder's removal comes in both.
            if (call != "rmdir" || update.name == std::string("every kind of step")) {
                EXPECT_GT(fired, 0) << call;
            }
        }
    }
    // What only a journal no commit of today writes leaves: steps passed
    // over, the state an earlier release's undo left half-way, a private
    // name taken by something else, a swap whose old file is gone.
    struct Crafted {
        const char* journal;
        std::vector<File> before;
        UpdateRecovery answer;
        std::vector<File> after;
    };
    const File oldA = {"a.txt", "old a"};
    const File newA = {".Brisko2-staged-a00000", "new a"};
    const File asideA = {".Brisko2-aside-a00000", "old a"};
    const File other = {".Brisko2-aside-d00000", ""};
    const File files[] = {{"del.txt", "del"}, {"ren.txt", "ren"}, {"c.txt", "c"}, {"p", "p"}};
    const std::vector<File> all(std::begin(files), std::end(files));
    const Crafted craftedJournals[] = {
        {"Brisko2 update journal 2\nR\t.Brisko2-staged-a00000\t.Brisko2-aside-a00000\ta.txt\n"
         "end\nskip 0\n",
         {oldA, newA},
         UpdateRecovery::Undone,
         {oldA}},
        {"Brisko2 update journal 2\nR\t.Brisko2-staged-a00000\t.Brisko2-aside-a00000\ta.txt\n"
         "end\nskip 0\ncommit\n",
         {oldA, newA},
         UpdateRecovery::Finished,
         {oldA}},
        {"Brisko2 update journal 1\nR\t.Brisko2-staged-a00000\t.Brisko2-aside-a00000\ta.txt\n"
         "end\ndone 0\n",
         {newA, asideA},
         UpdateRecovery::Undone,
         {oldA}},
        {"Brisko2 update journal 2\nD\tdel.txt\t.Brisko2-aside-d00000\nN\tren.txt\tren2.txt\n"
         "C\tc.txt\tc2.txt\nW\tp\t.Brisko2-aside-p00000\tq\nend\nskip 0\nskip 1\nskip 2\nskip 3\n",
         all, UpdateRecovery::Undone, all},
        {"Brisko2 update journal 2\nD\tdel.txt\t.Brisko2-aside-d00000\nend\n",
         {files[0], other},
         UpdateRecovery::Undone,
         {files[0], other}},
        {"Brisko2 update journal 2\nW\tp\t.Brisko2-aside-p00000\tq\nend\nbegin 0\n",
         {{"q", "p"}},
         UpdateRecovery::Undone,
         {{"q", "p"}}},
    };
    for (const Crafted& c : craftedJournals) {
        SCOPED_TRACE(c.journal);
        TempFolder folder;
        for (const File& file : c.before) {
            WriteIn(folder.native(), file);
        }
        folder.WriteBytes(platform::kUpdateJournalName, c.journal);
        EXPECT_EQ(Answer(platform::RecoverInterruptedUpdate(folder.native())), Answer(c.answer));
        EXPECT_EQ(Snapshot(folder.native()), Expected(c.after));
    }
    unsetenv("PLAKATO_TEST_RULE_LOG");
    std::set<std::string> taken;
    std::istringstream in(Bytes(rules));
    for (std::string line; std::getline(in, line);) {
        taken.insert(line);
    }
    for (const Kind kind : kinds) {
        const auto rows = platform::UndoRules(kind);
        for (size_t row = 0; row < rows.size(); ++row) {
            const std::string name =
                std::string(rows[row].stage == platform::Stage::Undo ? "undo " : "finish ") +
                platform::KindLetter(kind) + " " + std::to_string(row);
            EXPECT_TRUE(taken.contains(name)) << name << ": " << rows[row].why;
        }
    }
}

// Something else under the journal's name, a FIFO, a link or a folder: no
// start waits on it, follows it or touches anything; it stays, and each
// start says the update could not be resolved.
TEST(UpdateJournal, AJournalThatIsNoRegularFileIsLeftAlone) {
    const std::string kinds[] = {"fifo", "link", "folder"};
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        TempFolder root;
        const std::string app = root.NativePath("app");
        fs::create_directories(app);
        root.WriteBytes("journal", "Brisko2 update journal 2\nC\ta\tb\nend\nbegin 0\n");
        root.WriteBytes("app/a", "a");
        root.WriteBytes("app/b", "b");
        const std::string journal = app + "/" + platform::kUpdateJournalName;
        if (kind == "fifo") {
            ASSERT_EQ(mkfifo(journal.c_str(), 0644), 0);
        } else if (kind == "link") {
            fs::create_symlink(root.NativePath("journal"), journal);
        } else {
            fs::create_directory(journal);
        }
        const Files before = Snapshot(root.native());
        for (int start = 0; start < 2; ++start) {
            EXPECT_EQ(Answer(platform::RecoverInterruptedUpdate(app)),
                      Answer(UpdateRecovery::Failed));
        }
        EXPECT_TRUE(platform::FilesNamedByJournal(app).empty());
        EXPECT_EQ(Snapshot(root.native()), before);
    }
}

// A journal of some 330,000 steps, 10 MB: read and carried out whole.
// (bench/ measures how long it takes.)
TEST(UpdateJournal, AJournalOfTenMegabytesIsCarriedOut) {
    TempFolder folder;
    std::string journal = "Brisko2 update journal 2\n";
    constexpr int kSteps = 330000;
    for (int step = 0; step < kSteps; ++step) {
        journal += "D\tgone" + std::to_string(step) + "\t.Brisko2-aside-" +
                   std::to_string(100000 + step) + "\n";
    }
    journal += "end\n";
    ASSERT_GT(journal.size(), 10u << 20);
    folder.WriteBytes("kept.txt", "kept");
    folder.WriteBytes(platform::kUpdateJournalName, journal);
    EXPECT_EQ(platform::FilesNamedByJournal(folder.native()).size(), size_t{2 * kSteps});
    EXPECT_EQ(Answer(platform::RecoverInterruptedUpdate(folder.native())),
              Answer(UpdateRecovery::Undone));
    EXPECT_EQ(Snapshot(folder.native()), Expected({{"kept.txt", "kept"}}));
}

}  // namespace
