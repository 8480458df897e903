// net.exe as a standard user meets "net session": access denied, exit code 2. The zip test puts
// it first on the path to see the install scripts refuse to run without administrator rights.
#include <cstdio>

int main() {
    std::fputs("System error 5 has occurred.\n\nAccess is denied.\n", stderr);
    return 2;
}
