/*
 * Formats and prints aligned text tables. Rows are stored padded to the header's column count.
 * print() measures each column's widest cell in display columns and writes every row with two
 * spaces between columns. num() and range() build the cells that hold numbers.
 */
#include "bench/support/Table.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "bench/support/Summary.h"

namespace bench {

namespace {

bool numeric(const std::string& cell)
{
    // A cell counts as a number when it starts with a digit or a sign, so "+3.0" and "-1" are
    // right-aligned while "n/a" stays left.
    return !cell.empty() &&
           (std::isdigit(static_cast<unsigned char>(cell.front())) != 0 || cell.front() == '-' ||
            cell.front() == '+');
}

// Display width of UTF-8 text: continuation bytes take no column.
std::size_t width(const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // Bytes of the form 10xxxxxx are UTF-8 continuation bytes; the dash "–" is three bytes but
        // one column wide.
        return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
    }));
}

} // namespace

Table::Table(std::vector<std::string> header) : header_(std::move(header)) {}

void Table::add(std::vector<std::string> row)
{
    // Short rows get empty cells and long rows are cut, so print() can index every column of every
    // row.
    row.resize(header_.size());
    rows_.push_back(std::move(row));
}

void Table::print() const
{
    std::vector<std::size_t> widths(header_.size(), 0);
    for (std::size_t c = 0; c < header_.size(); ++c) {
        widths[c] = width(header_[c]);
        for (const auto& row : rows_)
            widths[c] = std::max(widths[c], width(row[c]));
    }
    const auto printRow = [&](const std::vector<std::string>& row, bool header) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::string pad(widths[c] - width(row[c]), ' ');
            // The first column and the header row stay left-aligned whatever they hold.
            const bool right = !header && c > 0 && numeric(row[c]);
            std::printf("%s%s%s", c == 0 ? "" : "  ", right ? pad.c_str() : "", row[c].c_str());
            // Left-aligned cells are padded after their text, except in the last column, so lines
            // end without trailing spaces.
            if (!right && c + 1 < row.size())
                std::printf("%s", pad.c_str());
        }
        std::printf("\n");
    };
    printRow(header_, true);
    for (const auto& row : rows_)
        printRow(row, false);
    std::fflush(stdout);
}

std::string Table::num(double value, int decimals, bool sign)
{
    char text[64];
    std::snprintf(text, sizeof text, sign ? "%+.*f" : "%.*f", decimals, value);
    return text;
}

std::string Table::range(double low, double high, int decimals, bool sign)
{
    const std::string a = num(low, decimals, sign);
    const std::string b = num(high, decimals, sign);
    // With one decimal, 1.04 and 1.02 both show as "1.0", so the range collapses to "1.0".
    return a == b ? a : a + "–" + b;
}

std::string Table::range(const Spread& spread, int decimals, bool sign)
{
    return range(spread.low(), spread.high(), decimals, sign);
}

} // namespace bench
