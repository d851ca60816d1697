// The file version 2.2.0.0, as a note that Plakato reads from this file
// without running it (see platform/process/file_version.h).
asm(R"(
    .pushsection .note.plakato.version, "a", %note
    .balign 4
    .long 8
    .long 16
    .long 1
    .asciz "Plakato"
    .balign 4
    .long 2, 2, 0, 0
    .popsection
)");
