// Linked with the whole of one library and only that library's own links: the link fails
// when the library calls into a library it does not link (see src/CMakeLists.txt).
int main()
{
    return 0;
}
