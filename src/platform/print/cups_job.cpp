/*
 * Sends a finished PDF to a CUPS queue as one job over a connection opened just for it: the file
 * is rewound, the server from cupsServer() and ippPort() is reached, the option pairs become a
 * cups_option_t array, the job is created, the file is streamed in 64 KiB chunks and the document
 * is finished. Every failure returns 0 and fills `error` when one is given, and a job that was
 * created but not sent whole is cancelled.
 */
#include "platform/print/cups_job.h"

#include <cups/cups.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {

int SubmitPdfJob(const std::string& printer, const std::string& title, std::FILE* pdf,
                 const JobOptionList& options, std::string* error) {
    // Adds libcups's last error text, so it is used only after a CUPS call has failed; the seek
    // and connect failures write their own text instead.
    auto fail = [&](const std::string& what) {
        if (error)
            *error = what + ": " + cupsLastErrorString();
        return 0;
    };
    // The caller may just have written the file, so reading starts from byte 0 again.
    if (std::fseek(pdf, 0, SEEK_SET) != 0) {
        if (error)
            *error = "cannot read the printed page back";
        return 0;
    }

    // A connection of the job's own: when the server cannot be reached,
    // CUPS's default connection leaves only a stale errno text behind.
    const std::unique_ptr<http_t, void (*)(http_t*)> connection(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000,
                     nullptr),
        httpClose);
    http_t* http = connection.get();
    // httpConnect2 is asked for a blocking connection with a 30000 ms timeout and gives null when
    // the server cannot be reached.
    if (!http) {
        std::string server = cupsServer();
        // A server beginning with '/' is a local socket path, which has no port; otherwise the
        // port is added, e.g. "localhost" with port 631 gives "localhost:631".
        if (!server.starts_with('/'))  // not a local socket
            server += ":" + std::to_string(ippPort());
        if (error)
            *error = "cannot reach the print server at " + server;
        return 0;
    }
    cups_option_t* cupsOptions = nullptr;
    int count = 0;
    for (const auto& [name, value] : options)
        count = cupsAddOption(name.c_str(), value.c_str(), count, &cupsOptions);
    int job = cupsCreateJob(http, printer.c_str(), title.c_str(), count, cupsOptions);
    // A job id of 0 or less means the job was not created; the options are freed on this path and
    // after the upload alike.
    if (job <= 0) {
        cupsFreeOptions(count, cupsOptions);
        return fail("cannot create the print job on " + printer);
    }

    bool sent = false;
    if (cupsStartDocument(http, printer.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) ==
        HTTP_STATUS_CONTINUE) {
        std::vector<char> buffer(1 << 16);
        sent = true;
        // The loop stops when fread returns 0, at end of file or on a read error, and ferror below
        // tells the two apart.
        while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pdf)) {
            if (cupsWriteRequestData(http, buffer.data(), n) != HTTP_STATUS_CONTINUE) {
                sent = false;
                break;
            }
        }
        if (std::ferror(pdf))
            sent = false;
        // Finishing is needed in any case to read the server's answer.
        if (cupsFinishDocument(http, printer.c_str()) != IPP_STATUS_OK)
            sent = false;
    }
    cupsFreeOptions(count, cupsOptions);
    if (!sent) {
        // The message is taken before cupsCancelJob2, which would replace the last error with its
        // own result.
        std::string message = cupsLastErrorString();
        cupsCancelJob2(http, printer.c_str(), job, 1);
        if (error)
            *error = "cannot send the print job to " + printer + ": " + message;
        return 0;
    }
    return job;
}

}  // namespace platform
