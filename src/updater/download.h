// Brisko2's one download: an HTTPS GET of an object of the update server
// into a local file.
#pragma once

#include <cstdint>
#include <string>

// The text of the last failed transfer; a download that gets an HTTP status
// leaves it as it was.
extern std::wstring LastDownloadError;

// How long one download may take in all: long enough for a large file on a
// slow line, short enough that a server sending a byte now and then cannot
// keep the product from starting again. The script, a few kilobytes, gets
// less time than the files. Test builds can shorten both.
int DownloadDeadlineMs(bool script);

// "https://host/object", the object's characters outside the plain ones
// percent-encoded (a "?", "#" or "%" in a file name stays part of the path).
std::string DownloadUrl(const std::wstring& host, const std::wstring& object);

// The status of the response, or 999 when no status came back (host not
// found, connection refused, transfer broken or given up at its deadline, a
// body whose end the server did not mark, one over `maxBytes` when that is
// not 0, file not writable). The file is replaced only on status 200 with
// the whole body; otherwise it stays as it was. `object` is the path on the
// server, beginning with "/".
int DownloadFile(const std::wstring& host, const std::wstring& object,
                 const std::wstring& localPath, std::uint64_t maxBytes = 0,
                 int deadlineMs = DownloadDeadlineMs(false));

// The same into the open file `fd`, a new file in `folder`; after any result
// but 200 the file's content is of no use. The body may take the free space
// of `folder`'s file system less a margin, and at most 1 GiB: one announced
// longer gives 999 before its first byte, one running longer as soon as it
// passes the bound, and a file system without that room gives 999 without a
// request; `overRoom`, when given, then tells that it was this bound.
int DownloadToDescriptor(const std::wstring& host, const std::wstring& object, int fd,
                         const std::string& folder, bool* overRoom = nullptr);
