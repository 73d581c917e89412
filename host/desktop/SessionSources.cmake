# The host sources the desktop and the web hosts share: the flags, the session with its
# replays, traces and reports, the host's own scenes, screenshots and output folders.
set(SKYRAID_SESSION_SOURCES HostOptions.cpp HostSession.cpp Screenshot.cpp OutputFolders.cpp SceneName.cpp
                            Replay.cpp ReplayStart.cpp ReplayRecorder.cpp ReplayPlayer.cpp RunState.cpp
                            TraceWriter.cpp ObjectStats.cpp PlayEndStop.cpp HostScenes.cpp)
list(TRANSFORM SKYRAID_SESSION_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
