// The main program's network operations: a page into a text, a file into a
// local path. Each blocks its calling thread until the transfer has ended;
// a client passed in lets another thread cancel it. Every request goes over
// HTTPS with the certificate verified, an "http://" address included.
#pragma once

#include <functional>
#include <string>

#include "platform/files/atomic_file.h"
#include "platform/net/http_client.h"

// The User-Agent of file downloads: a browser's, as the servers expect.
inline constexpr char kDownloadUserAgent[] =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/86.0.4240.111 Safari/537.36";
// The User-Agent of page reads.
inline constexpr char kPageUserAgent[] = "Plakato";

// GET host + object into localPath. True when the status was 200 and the
// whole body now lies in localPath; anything else leaves localPath as it was.
// `secure` is kept for its callers: the request is HTTPS on 443 either way. A
// host that is no plain host name (a port, a user, a blank) or an object
// that does not begin with "/" gives false without a request. A new file
// gets `options.mode`.
bool HttpGetToFile(const std::wstring& host, const std::wstring& object,
                   const std::wstring& localPath, bool secure,
                   platform::HttpClient* client = nullptr,
                   platform::AtomicFileOptions options = {});

// Splits url into host and object ("https://h/dir/f" gives h and /dir/f,
// "h/f" gives h and /f, "http://h" nothing) and runs HttpGetToFile.
bool DownloadUrlToFile(const std::wstring& url, const std::wstring& localPath,
                       platform::HttpClient* client = nullptr,
                       platform::AtomicFileOptions options = {});

// The program's message box titled with text 4009, one "OK", no message.
void ShowFetchFailureBox();

// Reads the page at url into text, at most maxLength characters of it (ISO
// 8859-1, one byte per character; the rest is not read). True only for
// status 200. Otherwise text stays as it was, `onFailure` runs (on this
// thread: the failure box unless the caller gives another) and the result is
// false; a cancelled read ends false without it.
bool FetchUrlText(const std::wstring& url, std::wstring& text, int maxLength,
                  platform::HttpClient* client = nullptr,
                  const std::function<void()>& onFailure = ShowFetchFailureBox);
