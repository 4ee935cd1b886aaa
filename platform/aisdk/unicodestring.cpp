/*
 * Implements ai::UnicodeString over the host suite in sAIUnicodeString, which start-up must fill
 * first. Without it, every call but the destructor throws "CANT".
 */
#include "platform/aisdk/unicodestring.h"

#include <climits>

const AIUnicodeStringSuite* sAIUnicodeString = nullptr;

namespace ai {

namespace {

const AIUnicodeStringSuite* suite()
{
    if (!sAIUnicodeString)
        throw Error{kCantHappenErr};
    return sAIUnicodeString;
}

void check(AIErr error)
{
    if (error)
        throw Error{error};
}

} // namespace

UnicodeString::UnicodeString(const char* platformText)
{
    check(suite()->fromPlatform(platformText ? platformText : "", &fRef));
}

UnicodeString::~UnicodeString()
{
    // Without the suite the string cannot be disposed and is left as it is.
    if (fRef && sAIUnicodeString)
        sAIUnicodeString->dispose(fRef);
}

AIUnicodeStringRef* UnicodeString::out()
{
    if (fRef) {
        AIUnicodeStringRef old = fRef;
        // Cleared before dispose, so a throwing dispose cannot make the destructor dispose the
        // same string again.
        fRef = nullptr;
        check(suite()->dispose(old));
    }
    return &fRef;
}

void UnicodeString::as_Platform(char* buffer, std::size_t size) const
{
    if (size == 0)
        return;
    buffer[0] = '\0';
    const ASInt32 limit = size > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<ASInt32>(size);
    check(suite()->toPlatform(fRef, buffer, limit));
    // Terminates even if the host wrote none; for size 4 this is buffer[3].
    buffer[size - 1] = '\0';
}

bool UnicodeString::empty() const
{
    AIBoolean result = 1;
    check(suite()->isEmpty(fRef, &result));
    return result != 0;
}

} // namespace ai
