// Stands in for the device linker's resource section: a program's compiled resource script
// (VANTREL_RES_FILE), included byte for byte into this object by the assembler, and handed to
// coredll's resource functions during static initialisation. Built once per program through
// vantrel_embedded_resources().
#include "ModuleResources.h"

// WebAssembly objects keep data only in sections declared as data, with every symbol sized, and
// have no section stack to return to.
#if defined(__wasm__)
#define VANTREL_RESOURCE_SECTION ".section .rodata.vantrel_resources,\"\",@\n"
#define VANTREL_RESOURCE_SIZES                                                                     \
    ".size vantrelResourcesBegin, vantrelResourcesEnd - vantrelResourcesBegin\n"                   \
    ".size vantrelResourcesEnd, 0\n"
#define VANTREL_RESOURCE_RETURN ""
#else
#define VANTREL_RESOURCE_SECTION ".section .rodata.vantrel_resources,\"a\"\n"
#define VANTREL_RESOURCE_SIZES ""
#define VANTREL_RESOURCE_RETURN ".previous\n"
#endif

__asm__(VANTREL_RESOURCE_SECTION
        ".balign 4\n"
        ".globl vantrelResourcesBegin\n"
        ".hidden vantrelResourcesBegin\n"
        "vantrelResourcesBegin:\n"
        ".incbin \"" VANTREL_RES_FILE "\"\n"
        ".globl vantrelResourcesEnd\n"
        ".hidden vantrelResourcesEnd\n"
        "vantrelResourcesEnd:\n" VANTREL_RESOURCE_SIZES VANTREL_RESOURCE_RETURN);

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
