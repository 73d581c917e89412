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

extern "C" JNIEXPORT void JNICALL Java_org_skyraid_HostActivity_nativeExitGame(JNIEnv*, jclass);

namespace {

constexpr const char* kActivity = "org/skyraid/HostActivity";

// One JVM per process: made before the first test, kept to the end.
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + SKYRAID_TEST_CLASSES;
        JavaVMOption options[2];
        options[0].optionString = const_cast<char*>(classPath.c_str());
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

const auto* const s_jvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// Reads and writes static fields of the test activity.
struct Activity {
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
        if (!text)
            return "<null>";
        const char* chars = env->GetStringUTFChars(text, nullptr);
        std::string result(chars);
        env->ReleaseStringUTFChars(text, chars);
        env->DeleteLocalRef(text);
        return result;
    }
    void call(const char* method) {
        env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, method, "()V"));
        EXPECT_FALSE(env->ExceptionCheck()) << method;
    }
};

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
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(Activity().getInt("vibrations"), 0);
}

// Counts the local references made and deleted through one JNI environment by
// swapping its function table for a copy with counting entries.
struct LocalRefCounter {
    static inline long live = 0;
    static inline JNINativeInterface_ original;
    JNIEnv* env;
    JNINativeInterface_ table;

    explicit LocalRefCounter(JNIEnv* e) : env(e) {
        original = *env->functions;
        table = original;
        table.FindClass = [](JNIEnv* en, const char* name) {
            jclass c = original.FindClass(en, name);
            live += c ? 1 : 0;
            return c;
        };
        table.NewStringUTF = [](JNIEnv* en, const char* text) {
            jstring s = original.NewStringUTF(en, text);
            live += s ? 1 : 0;
            return s;
        };
        table.DeleteLocalRef = [](JNIEnv* en, jobject object) {
            live -= object ? 1 : 0;
            original.DeleteLocalRef(en, object);
        };
        live = 0;
        env->functions = &table;
    }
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
        }
        EXPECT_EQ(LocalRefCounter::live, 0);
    }
    env->functions = realTable;
    EXPECT_EQ(Activity().getInt("vibrations"), 2000);
}

TEST_F(PlatformBridgeJvmTest, JavaCallingNativeExitEndsTheDirector) {
    kite::testing::Harness harness;
    harness.run(kite::Scene::create());
    harness.step(1);
    Activity activity;
    JNINativeMethod method{const_cast<char*>("nativeExitGame"), const_cast<char*>("()V"),
                           reinterpret_cast<void*>(&Java_org_skyraid_HostActivity_nativeExitGame)};
    ASSERT_EQ(activity.env->RegisterNatives(activity.cls, &method, 1), 0);
    activity.call("confirmExit");
    harness.step(1);
    EXPECT_TRUE(kite::Director::getInstance()->isEnded());
}

} // namespace
