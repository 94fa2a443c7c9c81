// quenvo-xlsreader: reads the first sheet of the classic Excel workbook on its standard
// input with FreeXL and writes its cells to its standard output (xlsanswerformat.h).
//
// FreeXL has read past its own buffers on damaged workbooks; here such a fault ends this
// process only. Quenvo starts it for every .xls plan, checks everything it says, and
// kills it when it runs too long. Its limits are its own first act: memory, processor
// time, no files written, no core dump.
#include "commissioning/xlsanswerformat.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <freexl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace quenvo::xlsanswer;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UnderAddressSanitizer = true;
#else
constexpr bool UnderAddressSanitizer = false;
#endif
#else
constexpr bool UnderAddressSanitizer = false;
#endif

void limit(int resource, rlim_t value)
{
    const rlimit bound{value, value};
    setrlimit(resource, &bound);
}

void limitSelf()
{
    // AddressSanitizer reserves terabytes of address space for itself; its builds check
    // memory safety instead, and the time limits still hold.
    if (!UnderAddressSanitizer)
        limit(RLIMIT_AS, rlim_t(512) * 1024 * 1024);
    limit(RLIMIT_CPU, 10);
    limit(RLIMIT_FSIZE, 0);
    limit(RLIMIT_CORE, 0);
    limit(RLIMIT_NOFILE, 16);
}

std::string out;

void put(const void *bytes, std::size_t size)
{
    out.append(static_cast<const char *>(bytes), size);
    if (out.size() >= 65536) {
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
    }
}

template <typename T> void putLittleEndian(T value)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T)); // the machines Quenvo runs on are little-endian
    put(bytes, sizeof(T));
}

void cellPosition(char tag, unsigned int row, unsigned short column)
{
    put(&tag, 1);
    putLittleEndian(std::uint32_t(row));
    putLittleEndian(std::uint16_t(column));
}

int finish(char tag)
{
    put(&tag, 1);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int fail(XlsFailure reason, unsigned int row = 0)
{
    const char tag = FailureTag;
    put(&tag, 1);
    put(&reason, 1);
    putLittleEndian(std::uint32_t(row));
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main()
{
    limitSelf();
    const void *workbook = nullptr;
    // FreeXL opens by name; this names the file Quenvo handed over.
    const int opened = freexl_open("/proc/self/fd/0", &workbook);
    if (opened != FREEXL_OK) {
        freexl_close(workbook);
        return fail(NoWorkbook);
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(workbook, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(workbook, &rows, &columns) != FREEXL_OK) {
        freexl_close(workbook);
        return fail(NoSheet);
    }
    for (unsigned int r = 0; r < rows && r < MaxRows; ++r) {
        for (unsigned short c = 0; c < columns && c < MaxColumns; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(workbook, r, c, &value) != FREEXL_OK) {
                freexl_close(workbook);
                return fail(UnreadableCell, r);
            }
            switch (value.type) {
            case FREEXL_CELL_INT:
                cellPosition(NumberTag, r, c);
                putLittleEndian(double(value.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                cellPosition(NumberTag, r, c);
                putLittleEndian(value.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME: {
                const std::size_t length = value.value.text_value ? std::strlen(value.value.text_value) : 0;
                if (length == 0)
                    break;
                cellPosition(TextTag, r, c);
                putLittleEndian(std::uint32_t(length));
                put(value.value.text_value, length);
                break;
            }
            default:
                break;
            }
        }
    }
    freexl_close(workbook);
    return finish(EndTag);
}
