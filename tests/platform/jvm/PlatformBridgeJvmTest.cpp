// The bridge against a real JVM started in this process, with the test activity
// compiled from Java by the build.
#include "platform/PlatformBridge.h"

#include "kite/Director.h"
#include "kite/JniHelper.h"
#include "kite/Scene.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <jni.h>

#include <string>
#include <vector>

// Runs the platform bridge against real Java code and checks both directions: native calls
// reaching the activity's static methods, and Java calling a native method back. A global
// environment starts the JVM and hands it to JniHelper before the first test; the fixture then
// selects the activity class and resets its static fields for each test. Results are read back
// from those fields through Activity. Further tests cover missing methods, leaked local references
// and the exact conversion of strings between UTF-8 and Java.
extern "C" JNIEXPORT void JNICALL Java_org_skyraid_HostActivity_nativeExitGame(JNIEnv*, jclass);

namespace {

constexpr const char* kActivity = "org/skyraid/HostActivity";

// One JVM per process: made before the first test, kept to the end.
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The option stores only a pointer into this string, so the string must live until
        // JNI_CreateJavaVM has returned.
        std::string classPath = std::string("-Djava.class.path=") + SKYRAID_TEST_CLASSES;
        JavaVMOption options[2];
        options[0].optionString = const_cast<char*>(classPath.c_str());
        // Makes the JVM check the arguments and state of JNI calls, so misuse in the bridge is
        // reported rather than passing unnoticed.
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = 2;
        args.options = options;
        JavaVM* vm = nullptr;
        JNIEnv* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
        kite::JniHelper::setJavaVM(vm);
    }
};

// Registered during static initialisation, before the tests run. GoogleTest owns the environment
// and deletes it; the variable exists only to make the call happen.
const auto* const s_jvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// Reads and writes static fields of the test activity.
struct Activity {
    // Must stay declared before cls, whose initialiser uses it: members are initialised in order
    // of declaration.
    JNIEnv* env = kite::JniHelper::getEnv();
    jclass cls = env->FindClass(kActivity);
    ~Activity() { env->DeleteLocalRef(cls); }

    long long getLong(const char* field) {
        return env->GetStaticLongField(cls, env->GetStaticFieldID(cls, field, "J"));
    }
    int getInt(const char* field) {
        return env->GetStaticIntField(cls, env->GetStaticFieldID(cls, field, "I"));
    }
    void setBool(const char* field, bool value) {
        env->SetStaticBooleanField(cls, env->GetStaticFieldID(cls, field, "Z"), value ? JNI_TRUE : JNI_FALSE);
    }
    std::string getString(const char* field) {
        auto text = static_cast<jstring>(
            env->GetStaticObjectField(cls, env->GetStaticFieldID(cls, field, "Ljava/lang/String;")));
        // A marker, so that a field never set is not mistaken for an empty string.
        if (!text)
            return "<null>";
        std::string result = kite::JniHelper::toUtf8(env, text);
        // The test thread never returns into Java, which would free local references by itself, so
        // each one is deleted by hand.
        env->DeleteLocalRef(text);
        return result;
    }
    void call(const char* method) {
        env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, method, "()V"));
        // A pending Java exception makes most further JNI calls invalid, so it is looked for right
        // after the call.
        EXPECT_FALSE(env->ExceptionCheck()) << method;
    }
    // Asks the Java side whether the screenshot path it holds is exactly these code points.
    bool screenShotPathIs(const std::vector<jint>& codePoints) {
        // The comparison happens in Java on whole code points, so an error in converting the text
        // back to UTF-8 cannot hide one made on the way in.
        jintArray array = env->NewIntArray(static_cast<jsize>(codePoints.size()));
        env->SetIntArrayRegion(array, 0, static_cast<jsize>(codePoints.size()), codePoints.data());
        jboolean same = env->CallStaticBooleanMethod(
            cls, env->GetStaticMethodID(cls, "screenShotPathIs", "([I)Z"), array);
        EXPECT_FALSE(env->ExceptionCheck());
        env->DeleteLocalRef(array);
        return same == JNI_TRUE;
    }
};

// Both the class name and the Java static fields outlive a test in the shared JVM. Setting them
// again here keeps one test's choice of class, such as BareHostActivity, from reaching the next.
struct PlatformBridgeJvmTest : ::testing::Test {
    void SetUp() override {
        setHostActivityClassName(kActivity);
        Activity().call("reset");
    }
};

TEST_F(PlatformBridgeJvmTest, EachCallReachesItsJavaMethodWithItsArguments) {
    vibrateJNI(300);
    setScreenShotPath("/data/skyraid/\xc3\xa9t\xc3\xa9/"); // UTF-8 survives the trip.
    EXPECT_TRUE(exitGame());
    EXPECT_TRUE(isMusicEnabled());
    Activity activity;
    activity.setBool("musicEnabled", false);
    EXPECT_FALSE(isMusicEnabled());
    EXPECT_EQ(activity.getLong("lastVibration"), 300);
    EXPECT_EQ(activity.getInt("exits"), 1);
    EXPECT_EQ(activity.getString("screenShotPath"), "/data/skyraid/\xc3\xa9t\xc3\xa9/");
}

TEST_F(PlatformBridgeJvmTest, MissingMethodsAreSkippedAndMusicReadsOff) {
    kite::testing::LogCapture logs(true);
    setHostActivityClassName("org/skyraid/BareHostActivity");
    vibrateJNI(300);
    vibrateJNI(300);
    setScreenShotPath("/tmp");
    EXPECT_FALSE(exitGame());
    EXPECT_FALSE(isMusicEnabled());
    EXPECT_EQ(logs.count("BareHostActivity.vibrate(J)V not found"), 1u); // Reported once.
    JNIEnv* env = kite::JniHelper::getEnv();
    // A failed method lookup leaves a NoSuchMethodError pending; the bridge must have cleared it.
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(Activity().getInt("vibrations"), 0);
}

// Counts the local references made and deleted through one JNI environment by
// swapping its function table for a copy with counting entries.
struct LocalRefCounter {
    // Static because the table's entries are plain function pointers: the lambdas can capture
    // nothing, so they reach the count and the real functions through statics. Two counters at
    // once would therefore share and spoil them.
    static inline long live = 0;
    static inline JNINativeInterface_ original;
    JNIEnv* env;
    JNINativeInterface_ table;

    explicit LocalRefCounter(JNIEnv* e) : env(e) {
        // Both copies are taken before an entry is replaced, so the counting entries forward to
        // the real functions and not to themselves.
        original = *env->functions;
        table = original;
        table.FindClass = [](JNIEnv* en, const char* name) {
            jclass c = original.FindClass(en, name);
            live += c ? 1 : 0;
            return c;
        };
        table.NewString = [](JNIEnv* en, const jchar* units, jsize length) {
            jstring s = original.NewString(en, units, length);
            live += s ? 1 : 0;
            return s;
        };
        table.NewStringUTF = [](JNIEnv* en, const char* text) {
            jstring s = original.NewStringUTF(en, text);
            live += s ? 1 : 0;
            return s;
        };
        // The C++ wrapper CallStaticObjectMethod goes through this va_list entry, so object
        // results are counted here.
        table.CallStaticObjectMethodV = [](JNIEnv* en, jclass c, jmethodID m, va_list args) {
            jobject o = original.CallStaticObjectMethodV(en, c, m, args);
            live += o ? 1 : 0;
            return o;
        };
        table.DeleteLocalRef = [](JNIEnv* en, jobject object) {
            // Deleting a null reference is allowed and frees nothing, so it must not lower the
            // count.
            live -= object ? 1 : 0;
            original.DeleteLocalRef(en, object);
        };
        live = 0;
        // The environment now points into this object, so it must not be moved or copied while in
        // use.
        env->functions = &table;
    }
    // Points at the static copy, which outlives this object; the test puts back the JVM's own
    // table afterwards.
    ~LocalRefCounter() { env->functions = &original; }
};

TEST_F(PlatformBridgeJvmTest, TwoThousandCallsLeaveNoLocalReferencesBehind) {
    JNIEnv* env = kite::JniHelper::getEnv();
    const JNINativeInterface_* realTable = env->functions;
    {
        LocalRefCounter counter(env);
        for (int i = 0; i < 2000; ++i) {
            vibrateJNI(300);
            setScreenShotPath("/tmp/shots");
            isMusicEnabled();
            kite::JniHelper::callStaticStringMethod(kActivity, "getScreenShotPath", "()Ljava/lang/String;");
        }
        // Each pass makes references for classes and strings. One forgotten per pass would leave
        // 2000 here, while a double delete would take the count below zero.
        EXPECT_EQ(LocalRefCounter::live, 0);
    }
    env->functions = realTable;
    EXPECT_EQ(Activity().getInt("vibrations"), 2000);
}

// UTF-8 from the game and the code points Java must hold: characters of every
// length (an emoji needs a surrogate pair), then ill-formed input, where each
// maximal broken piece becomes one U+FFFD.
struct ToJavaCase {
    const char* name;
    std::string utf8;
    std::vector<jint> codePoints;
};

// The bytes E2 82 AC carry the bits 2, 02 and 2C, giving 0x2000 + 0x80 + 0x2C = 0x20AC. U+FFFF is
// a noncharacter but still well-formed, so it must pass unchanged.
const std::vector<ToJavaCase> kWellFormed = {
    {"ascii", "/tmp/a", {'/', 't', 'm', 'p', '/', 'a'}},
    {"two bytes", "/\xc3\xa9t\xc3\xa9", {'/', 0xE9, 't', 0xE9}},
    {"three bytes", "\xe2\x82\xac\xef\xbf\xbf", {0x20AC, 0xFFFF}},
    {"emoji in a path",
     "/sdcard/\xf0\x9f\x98\x80/shot.png",
     {'/', 's', 'd', 'c', 'a', 'r', 'd', '/', 0x1F600, '/', 's', 'h', 'o', 't', '.', 'p', 'n', 'g'}},
    {"last code point", "\xf4\x8f\xbf\xbf", {0x10FFFF}},
};

// E2 82 is a valid start cut short, so it becomes one U+FFFD. ED may not be followed by A0, so in
// ED A0 80 every byte is a piece of its own and gives three. Some literals are split because a hex
// escape would otherwise swallow the letter after it.
const std::vector<ToJavaCase> kIllFormed = {
    {"stray continuation",
     "a\x80"
     "b",
     {'a', 0xFFFD, 'b'}},
    {"overlong two bytes", "\xc0\xaf", {0xFFFD, 0xFFFD}},
    {"modified UTF-8 NUL", "\xc0\x80", {0xFFFD, 0xFFFD}},
    {"overlong three bytes", "\xe0\x80\xaf", {0xFFFD, 0xFFFD, 0xFFFD}},
    {"encoded surrogate", "\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
    {"CESU-8 pair", "\xed\xa0\xbd\xed\xb8\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    {"past U+10FFFF", "\xf4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    {"never a lead", "\xf5\xfe\xff", {0xFFFD, 0xFFFD, 0xFFFD}},
    {"emoji cut at the end", "x\xf0\x9f\x98", {'x', 0xFFFD}},
    {"cut then whole", "\xe2\x82\xf0\x9f\x98\x80", {0xFFFD, 0x1F600}},
    {"cut by ascii",
     "\xf0\x9f"
     "a",
     {0xFFFD, 'a'}},
};

TEST_F(PlatformBridgeJvmTest, JavaReceivesTheExactCodePoints) {
    std::vector<ToJavaCase> cases = kWellFormed;
    cases.insert(cases.end(), kIllFormed.begin(), kIllFormed.end());
    for (const ToJavaCase& c : cases) {
        setScreenShotPath(c.utf8.c_str());
        EXPECT_TRUE(Activity().screenShotPathIs(c.codePoints)) << c.name;
    }
    // The helper takes the whole string, a NUL inside included.
    kite::JniHelper::callStaticVoidMethodWithString(kActivity, "setScreenShotPath", std::string("a\0b", 3));
    // setScreenShotPath takes a C string and would stop at the NUL, so this case goes through the
    // helper with an explicit length of 3.
    EXPECT_TRUE(Activity().screenShotPathIs({'a', 0, 'b'}));
}

// Only well-formed input can make the round trip: broken bytes have already become U+FFFD in Java
// and cannot be recovered.
TEST_F(PlatformBridgeJvmTest, AWellFormedPathComesBackFromJavaUnchanged) {
    for (const ToJavaCase& c : kWellFormed) {
        setScreenShotPath(c.utf8.c_str());
        EXPECT_EQ(
            kite::JniHelper::callStaticStringMethod(kActivity, "getScreenShotPath", "()Ljava/lang/String;"),
            c.utf8)
            << c.name;
    }
}

// Java strings made from code points and the UTF-8 that must arrive; a lone
// surrogate has no UTF-8 form and arrives as U+FFFD.
struct FromJavaCase {
    const char* name;
    std::vector<jint> codePoints;
    std::string utf8;
};

TEST_F(PlatformBridgeJvmTest, AStringFromJavaArrivesAsUtf8) {
    // U+1F600 is the pair D83D DE00. Each half alone, or both in reverse order, gives one U+FFFD
    // (EF BF BD) per half. A NUL must arrive as a single zero byte, not as the C0 80 that JNI's
    // modified UTF-8 uses.
    const std::vector<FromJavaCase> cases = {
        {"emoji in a path", {'/', 0x1F600, '/'}, "/\xf0\x9f\x98\x80/"},
        {"every length", {'a', 0xE9, 0x20AC, 0x10FFFF}, "a\xc3\xa9\xe2\x82\xac\xf4\x8f\xbf\xbf"},
        {"NUL is one byte", {'a', 0, 'b'}, std::string("a\0b", 3)},
        {"empty", {}, ""},
        {"lone high surrogate", {'a', 0xD83D}, "a\xef\xbf\xbd"},
        {"lone low surrogate",
         {0xDE00, 'a'},
         "\xef\xbf\xbd"
         "a"},
        {"pair in the wrong order", {0xDE00, 0xD83D}, "\xef\xbf\xbd\xef\xbf\xbd"},
    };
    Activity activity;
    for (const FromJavaCase& c : cases) {
        jintArray array = activity.env->NewIntArray(static_cast<jsize>(c.codePoints.size()));
        activity.env->SetIntArrayRegion(array, 0, static_cast<jsize>(c.codePoints.size()),
                                        c.codePoints.data());
        EXPECT_EQ(
            kite::JniHelper::callStaticStringMethod(kActivity, "stringOf", "([I)Ljava/lang/String;", array),
            c.utf8)
            << c.name;
        activity.env->DeleteLocalRef(array);
    }
    EXPECT_EQ(kite::JniHelper::callStaticStringMethod(kActivity, "nothing", "()Ljava/lang/String;"), "");
}

TEST_F(PlatformBridgeJvmTest, JavaCallingNativeExitEndsTheDirector) {
    kite::testing::Harness harness;
    harness.run(kite::Scene::create());
    harness.step(1);
    Activity activity;
    JNINativeMethod method{const_cast<char*>("nativeExitGame"), const_cast<char*>("()V"),
                           reinterpret_cast<void*>(&Java_org_skyraid_HostActivity_nativeExitGame)};
    // Binds the Java method to the function by address. Were this to fail, confirmExit would have
    // no native method to call, so the test stops here.
    ASSERT_EQ(activity.env->RegisterNatives(activity.cls, &method, 1), 0);
    activity.call("confirmExit");
    harness.step(1);
    EXPECT_TRUE(kite::Director::getInstance()->isEnded());
}

} // namespace
