// Stands in for the device linker's resource section: a program's compiled resource script
// (VANTREL_RES_FILE), included byte for byte into this object by the assembler, and handed to
// coredll's resource functions during static initialisation. Built once per program through
// vantrel_embedded_resources().
#include "ModuleResources.h"

__asm__(".section .rodata.vantrel_resources,\"a\"\n"
        ".balign 4\n"
        ".globl vantrelResourcesBegin\n"
        ".hidden vantrelResourcesBegin\n"
        "vantrelResourcesBegin:\n"
        ".incbin \"" VANTREL_RES_FILE "\"\n"
        ".globl vantrelResourcesEnd\n"
        ".hidden vantrelResourcesEnd\n"
        "vantrelResourcesEnd:\n"
        ".previous\n");

extern "C" {
__attribute__((visibility("hidden"))) extern const unsigned char vantrelResourcesBegin[];
__attribute__((visibility("hidden"))) extern const unsigned char vantrelResourcesEnd[];
}

namespace {

const bool registered = [] {
    coredll::registerProgramResources(
        vantrelResourcesBegin,
        static_cast<std::size_t>(vantrelResourcesEnd - vantrelResourcesBegin));
    return true;
}();

} // namespace
