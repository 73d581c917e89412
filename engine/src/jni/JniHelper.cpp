// The JNI helper: VM, thread attachment, method lookup and local-reference hygiene.
#include "kite/JniHelper.h"

#include "kite/Log.h"

#include <cstddef>
#include <set>

namespace kite {

namespace {

// Calls static Java methods from C++ and converts text between UTF-8 and the UTF-16 that Java
// strings use. setJavaVM has to store the VM first, because getEnv gets the calling thread's
// environment from it and method lookup depends on getEnv. A call looks up class and method,
// converts the text, calls, clears a Java exception and then drops its local references. Malformed
// text does not fail a conversion: the broken part becomes U+FFFD.
JavaVM* s_javaVM = nullptr;

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf16(std::u16string& out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    // Values from 0x10000 up need a surrogate pair: the 20 bits left after the subtraction are
    // split ten and ten. U+1F600 leaves 0xF600, which gives 0xD83D and 0xDE00.
    codePoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

// The lead byte's top bits give the length, and each later byte carries six bits: U+20AC becomes
// E2 82 AC. Surrogates are not checked here; utf16ToUtf8 replaces lone ones before it calls.
void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// A missing class or method is reported once, not on every call (vibration runs per hit).
void reportMissingOnce(const std::string& what) {
    // Keyed by the whole text, so two signatures of one method are reported separately.
    static std::set<std::string> reported;
    if (reported.insert(what).second)
        kite::log("JniHelper: %s not found", what.c_str());
}

} // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    s_javaVM = vm;
}

JavaVM* JniHelper::getJavaVM() {
    return s_javaVM;
}

// A JNI environment belongs to one thread, so it is asked for on each call and not cached. A
// thread the VM does not know yet is attached here.
JNIEnv* JniHelper::getEnv() {
    if (!s_javaVM)
        return nullptr;
    JNIEnv* env = nullptr;
    jint status = s_javaVM->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK)
        return env;
    if (status == JNI_EDETACHED &&
        s_javaVM->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK)
        return env;
    kite::log("JniHelper: cannot get a JNI environment (status %d)", static_cast<int>(status));
    return nullptr;
}

// Few JNI calls are allowed while an exception is pending, so callers run this straight after a
// call that may throw. True means there was one.
bool JniHelper::clearException(JNIEnv* env, const char* where) {
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    kite::log("JniHelper: Java exception in %s (cleared)", where);
    return true;
}

bool JniHelper::getStaticMethodInfo(StaticMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    // Reset first, so that after a failed lookup info is empty and release has nothing to free.
    info = StaticMethodInfo();
    JNIEnv* env = getEnv();
    if (!env)
        return false;
    jclass classID = env->FindClass(className);
    if (!classID) {
        // A failed lookup leaves a Java exception pending, which has to go before the next JNI
        // call.
        env->ExceptionClear();
        reportMissingOnce(std::string("class ") + className);
        return false;
    }
    jmethodID methodID = env->GetStaticMethodID(classID, methodName, signature);
    if (!methodID) {
        env->ExceptionClear();
        // info does not hold the class yet, so release could not free this reference.
        env->DeleteLocalRef(classID);
        reportMissingOnce(std::string("static method ") + className + "." + methodName + signature);
        return false;
    }
    info.env = env;
    info.classID = classID;
    info.methodID = methodID;
    return true;
}

// Only the class is a local reference; a method ID needs no freeing. Emptying info makes a second
// release do nothing.
void JniHelper::release(StaticMethodInfo& info) {
    if (info.env && info.classID)
        info.env->DeleteLocalRef(info.classID);
    info = StaticMethodInfo();
}

std::u16string JniHelper::utf8ToUtf16(const std::string& text) {
    std::u16string out;
    // UTF-16 never needs more units than the UTF-8 has bytes, so one reservation is enough.
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The well-formed sequences: the lead fixes the length and the range of the
        // second byte, which is what excludes overlong forms, surrogates and values
        // past U+10FFFF. Later bytes are plain continuations.
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        char32_t codePoint = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            out.push_back(static_cast<char16_t>(kReplacement));
            ++i;
            continue;
        }
        // Counts the accepted bytes, lead included, so i always moves on. For E2 82 41 it stops at
        // 2: one U+FFFD goes out, and 41 is then read as the letter A.
        int taken = 1;
        for (; taken < length; ++taken) {
            if (i + taken >= size)
                break;
            const unsigned char next = bytes[i + taken];
            if (next < low || next > high)
                break;
            codePoint = (codePoint << 6) | (next & 0x3F);
            low = 0x80;
            high = 0xBF;
        }
        // A broken sequence is replaced once, up to the byte that broke it; that
        // byte starts the next sequence.
        appendUtf16(out, taken == length ? codePoint : kReplacement);
        i += static_cast<std::size_t>(taken);
    }
    return out;
}

std::string JniHelper::utf16ToUtf8(const char16_t* text, std::size_t length) {
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Each half gives ten bits: 0xD83D and 0xDE00 make 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The extra step of i skips the second half.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement); // A lone surrogate has no UTF-8 form.
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

// Goes through UTF-16 because JNI's own UTF-8 call expects a modified form of UTF-8. The caller
// owns the local reference returned; null means failure, with the exception already cleared.
jstring JniHelper::newString(JNIEnv* env, const std::string& text) {
    std::u16string units = utf8ToUtf16(text);
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is a UTF-16 unit");
    jstring string =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!string)
        clearException(env, "NewString");
    return string;
}

std::string JniHelper::toUtf8(JNIEnv* env, jstring text) {
    if (!text)
        return std::string();
    const jsize length = env->GetStringLength(text);
    // These units need not end in a zero, so the length comes from GetStringLength. They must be
    // given back with ReleaseStringChars once converted.
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units) {
        clearException(env, "GetStringChars");
        return std::string();
    }
    std::string result =
        utf16ToUtf8(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(length));
    env->ReleaseStringChars(text, units);
    return result;
}

void JniHelper::callStaticVoidMethodWithString(const char* className, const char* methodName,
                                               const std::string& text) {
    StaticMethodInfo info;
    if (!getStaticMethodInfo(info, className, methodName, "(Ljava/lang/String;)V"))
        return;
    jstring string = newString(info.env, text);
    if (string) {
        info.env->CallStaticVoidMethod(info.classID, info.methodID, string);
        // The Java method may have thrown. The exception is logged under the method's name and
        // goes no further; the caller is not told.
        clearException(info.env, methodName);
        // A native thread that does not return to Java keeps its local references until they are
        // deleted, so repeated calls would pile them up.
        info.env->DeleteLocalRef(string);
    }
    release(info);
}

} // namespace kite
