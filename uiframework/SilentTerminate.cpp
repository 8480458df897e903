// How std::terminate ends a shipped binary: at once, as std::abort, without a message.
// libstdc++'s default handler, __gnu_cxx::__verbose_terminate_handler, writes the pending
// exception's demangled type to stderr before it aborts: a shell extension and a windowed
// program have no stderr, and its demangler and the printf that comes with it would take a
// quarter of the DLL. Defined here, the library's member holding it stays out of the link;
// had anything else pulled that member in, the link would fail on the second definition.
// A libstdc++ configured with --disable-libstdcxx-verbose behaves the same.

#include <cstdlib>
#include <exception>

#if defined(__GLIBCXX__)
namespace __gnu_cxx {

void __verbose_terminate_handler() {
    std::abort();
}

}  // namespace __gnu_cxx
#endif
