// Brisko2's one download: an HTTPS GET of an object of the update server
// into a local file.
#pragma once

#include <string>

// The text of the last failed transfer; a download that gets an HTTP status
// leaves it as it was.
extern std::wstring LastDownloadError;

// The status of the response, or 999 when no status came back (host not
// found, connection refused, transfer broken, file not writable). The file
// is replaced only on status 200 with the whole body; otherwise it stays as
// it was. `object` is the path on the server, beginning with "/".
int DownloadFile(const std::wstring& host, const std::wstring& object,
                 const std::wstring& localPath);

// "https://host/object", the object's characters outside the plain ones
// percent-encoded (a "?", "#" or "%" in a file name stays part of the path).
std::string DownloadUrl(const std::wstring& host, const std::wstring& object);
