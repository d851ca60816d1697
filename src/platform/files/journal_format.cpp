/*
 * Writes and parses the update journal. ReadJournal reads the whole file through JournalBytes,
 * sets the version from the header, parses step lines with StepOf until "end", then feeds each
 * later line to TakeMark, which fills the StepProgress entries sized at "end". kKindLines and
 * LinePaths fix each kind's letter and path order, which JournalText and StepOf share, so writing
 * and reading stay symmetric.
 */
#include "platform/files/journal_format.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <iterator>
#include <string_view>

namespace platform {

namespace {

using Kind = UpdateStep::Kind;
using Mark = StepProgress::Mark;

constexpr char kHeader[] = "Brisko2 update journal 2";
constexpr char kHeaderVersion1[] = "Brisko2 update journal 1";
// Far above any real update; keeps a damaged journal from taking the memory.
constexpr off_t kMaxJournalBytes = 256 << 20;

// Percent-escapes what would break a journal line.
void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : text) {
        // Control bytes, DEL and '%' itself are escaped, so a tab or newline in a path cannot
        // split fields or lines; bytes from 0x80 up pass through, keeping UTF-8 intact. A tab
        // (0x09) becomes "%09".
        if (c < 0x20 || c == '%' || c == 0x7F) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

// Only uppercase hex is accepted, as AppendEscaped writes it; "%0a" is a broken escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Appends `text` unescaped to `out`; false when an escape is broken.
bool AppendUnescaped(std::string& out, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t escape = text.find('%', i);
        // With no '%' left, escape is npos and npos - i makes substr take the rest of the text.
        out.append(text.substr(i, escape - i));
        if (escape == std::string_view::npos) {
            return true;
        }
        i = escape;
        // An escape needs digits at i+1 and i+2; for "ab%4" (size 4) i is 2 and i + 2 >= 4 refuses
        // it.
        if (i + 2 >= text.size()) {
            return false;
        }
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// A relative path below the folder: no empty, "." or ".." segment, no NUL.
bool IsPlainRelative(std::string_view path) {
    // A leading slash would make the path absolute; a NUL can only arrive here from a decoded
    // "%00".
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    // The <= lets a trailing slash yield a last, empty segment, so "a/" is refused, as is "a//b".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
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

// The tab-separated fields of a line; false when it has more than `fields`
// holds. `count` tells how many it has.
bool SplitFields(std::string_view line, std::string_view (&fields)[4], size_t& count) {
    count = 0;
    for (size_t start = 0;; ++count) {
        const size_t tab = line.find('\t', start);
        // The check precedes storing, so a line with four tabs, five fields, is refused.
        if (count == std::size(fields)) {
            return false;
        }
        fields[count] = line.substr(start, tab == std::string_view::npos ? line.npos : tab - start);
        if (tab == std::string_view::npos) {
            ++count;
            return true;
        }
        start = tab + 1;
    }
}

std::optional<size_t> Index(std::string_view text, size_t count) {
    size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits below `count`, so "3x", "" and an index past the step list all
    // fail; from_chars takes no sign for an unsigned value.
    if (error != std::errc() || end != text.data() + text.size() || value >= count) {
        return std::nullopt;
    }
    return value;
}

// The letter of each kind, and how many paths its line names.
struct KindLine {
    Kind kind;
    char letter;
    size_t paths;
};
// These path counts must agree with LinePaths: Replace and Swap three, Delete, Rename and Copy
// two, Folder one.
constexpr KindLine kKindLines[] = {
    {Kind::Replace, 'R', 3}, {Kind::Swap, 'W', 3}, {Kind::Delete, 'D', 2},
    {Kind::Rename, 'N', 2},  {Kind::Copy, 'C', 2}, {Kind::Folder, 'F', 1},
};

const KindLine* LineOf(Kind kind) {
    for (const KindLine& line : kKindLines) {
        if (line.kind == kind) {
            return &line;
        }
    }
    return nullptr;
}

const KindLine* LineOf(std::string_view letter) {
    for (const KindLine& line : kKindLines) {
        if (letter.size() == 1 && letter[0] == line.letter) {
            return &line;
        }
    }
    return nullptr;
}

// The paths of a step in the order its line names them.
std::vector<std::string*> LinePaths(UpdateStep& step) {
    switch (step.kind) {
        case Kind::Replace:
        case Kind::Swap:
            return {&step.first, &step.aside, &step.second};
        case Kind::Delete:
            return {&step.first, &step.aside};
        case Kind::Rename:
        case Kind::Copy:
            return {&step.first, &step.second};
        case Kind::Folder:
            break;
    }
    return {&step.first};
}

std::optional<UpdateStep> StepOf(std::string_view line, const std::string& folder) {
    std::string_view fields[4];
    size_t count = 0;
    if (!SplitFields(line, fields, count)) {
        return std::nullopt;
    }
    const KindLine* kind = LineOf(fields[0]);
    // The field count is the letter plus exactly that kind's paths: "D\ta", one path, is refused.
    if (!kind || count != kind->paths + 1) {
        return std::nullopt;
    }
    UpdateStep step;
    step.kind = kind->kind;
    const std::vector<std::string*> paths = LinePaths(step);
    for (size_t i = 0; i < paths.size(); ++i) {
        std::string& path = *paths[i];
        path.reserve(folder.size() + 1 + fields[i + 1].size());
        path = folder;
        path += '/';
        // The unescaped text is checked after the folder prefix is added, so no decoded segment
        // such as ".." can reach outside the folder.
        if (!AppendUnescaped(path, fields[i + 1]) ||
            !IsPlainRelative(std::string_view(path).substr(folder.size() + 1))) {
            return std::nullopt;
        }
    }
    return step;
}

// Takes one mark into `journal`; false for one that is not a mark or
// contradicts those before it. `undoing` tells whether an undo was marked.
bool TakeMark(std::string_view mark, JournalContents& journal, bool& undoing) {
    if (mark == "commit") {
        // An undo once begun is never turned into a commit.
        journal.committed = true;
        // The commit is recorded even after an undo mark, but the marks then disagree.
        return !undoing;
    }
    const size_t blank = mark.find(' ');
    // Any mark but "commit" is a word, one space and a step index; without the space or with a bad
    // index it is refused.
    const std::optional<size_t> index = blank == std::string_view::npos
                                            ? std::nullopt
                                            : Index(mark.substr(blank + 1), journal.steps.size());
    if (!index) {
        return false;
    }
    StepProgress& progress = journal.progress[*index];
    const Kind kind = journal.steps[*index].kind;
    const std::string_view word = mark.substr(0, blank);
    // Version 1 journals had only begin, done and skip; "new" and "undone" in them are
    // contradictions.
    const bool today = journal.version >= 2;
    if (word == "begin") {
        progress.mark = Mark::Begun;
    } else if (word == "new" && today && (kind == Kind::Replace || kind == Kind::Swap)) {
        progress.mark = Mark::Begun;
        progress.createsTarget = true;
    } else if (word == "done") {
        progress.mark = Mark::Done;
    } else if (word == "skip") {
        progress.mark = Mark::Skipped;
    } else if (word == "undone" && today && !journal.committed) {
        progress.undone = true;
        undoing = true;
    } else {
        return false;
    }
    return true;
}

// The whole of a regular file, read without waiting or following a link.
std::optional<std::string> JournalBytes(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st;
    std::string bytes;
    // fstat on the opened descriptor decides, so what was opened is what is checked; a size above
    // kMaxJournalBytes is refused before any allocation.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxJournalBytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (ok && got < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
            // A zero or failed read before the stat size is reached fails the whole read, so a
            // file shrunk meanwhile is not taken.
            ok = n > 0;
            got += n > 0 ? static_cast<size_t>(n) : 0;
        }
    }
    close(fd);
    if (!ok) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

char KindLetter(UpdateStep::Kind kind) {
    // No null check is needed: kKindLines has an entry for each of the six kinds.
    return LineOf(kind)->letter;
}

std::string MarkLine(const std::string& word, size_t index) {
    return word + " " + std::to_string(index) + "\n";
}

std::string JournalText(const std::string& folder, const std::vector<UpdateStep>& steps,
                        const std::vector<StepProgress>* progress, bool committed) {
    // The header is always today's, so a version 1 journal written back becomes version 2.
    std::string text = std::string(kHeader) + "\n";
    const size_t prefix = folder.size() + 1;
    for (UpdateStep step : steps) {
        text += KindLetter(step.kind);
        for (const std::string* path : LinePaths(step)) {
            text += '\t';
            // substr(prefix) drops the folder and its slash, which needs every path to start with
            // them.
            AppendEscaped(text, std::string_view(*path).substr(prefix));
        }
        text += '\n';
    }
    text += "end\n";
    if (!progress) {
        return text;
    }
    for (size_t index = 0; index < steps.size(); ++index) {
        const StepProgress& step = (*progress)[index];
        // A Done step writes its begin or new line first, so reading back sets Begun, then Done,
        // in that order.
        if (step.mark == Mark::Begun || step.mark == Mark::Done) {
            text += MarkLine(step.createsTarget ? "new" : "begin", index);
        }
        if (step.mark == Mark::Done) {
            text += MarkLine("done", index);
        } else if (step.mark == Mark::Skipped) {
            text += MarkLine("skip", index);
        }
        if (step.undone) {
            text += MarkLine("undone", index);
        }
    }
    if (committed) {
        text += "commit\n";
    }
    return text;
}

std::optional<JournalContents> ReadJournal(const std::string& folder, const std::string& path) {
    const std::optional<std::string> bytes = JournalBytes(path);
    if (!bytes) {
        return std::nullopt;
    }
    JournalContents journal;
    bool first = true;
    bool undoing = false;
    for (size_t start = 0; start < bytes->size();) {
        const size_t end = bytes->find('\n', start);
        if (end == std::string::npos) {
            // A mark cut by the kill: it did not happen.
            break;
        }
        const std::string_view line(bytes->data() + start, end - start);
        start = end + 1;
        if (first) {
            if (line != kHeader && line != kHeaderVersion1) {
                return std::nullopt;
            }
            journal.version = line == kHeader ? 2 : 1;
            first = false;
        } else if (journal.complete) {
            // After "end" a bad mark clears marksAgree without stopping the read; once it is
            // false, the && skips TakeMark for every later line.
            journal.marksAgree = journal.marksAgree && TakeMark(line, journal, undoing);
        } else if (line == "end") {
            journal.complete = true;
            // Progress is sized only here, so each index Index accepts has an entry.
            journal.progress.resize(journal.steps.size());
        } else if (std::optional<UpdateStep> step = StepOf(line, folder)) {
            journal.steps.push_back(std::move(*step));
        } else {
            // A damaged step line refuses the whole journal, unlike a damaged mark.
            return std::nullopt;
        }
    }
    // An empty file, or a header without its newline, leaves no header line and is refused.
    if (first) {
        return std::nullopt;
    }
    return journal;
}

}  // namespace platform
