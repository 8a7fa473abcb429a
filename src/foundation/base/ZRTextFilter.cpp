/*
 * Rewrites the text in place in one pass from left to right.
 */
#include "foundation/base/ZRTextFilter.h"

void ZRTextFilter::Filter(std::string& text)
{
    // What a step leaves at i is not looked at again.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\')
            continue;
        const std::size_t left = text.size() - i;
        if (left >= 2 && text[i + 1] == '\\') {
            // The pass goes on after the backslash kept at i, so three in a row become two.
            text.erase(i, 1);
        } else if (left >= 3 && text[i + 1] == 'C' && text[i + 2] == 'C') {
            text.erase(i, 1);
            text[i] = 'S';
            text[i + 1] = 'S';
        }
    }
}

ZRTextFilter& ZRTextFilter::GetInstance()
{
    static ZRTextFilter filter;
    return filter;
}
