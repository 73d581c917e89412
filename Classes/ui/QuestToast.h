// The quest toast: a plate near the top of the screen naming the quest just completed,
// shown for a little over a second over whatever scene is in front.
#pragma once

// Shows the toast of quest `quest` (1 to 45) in the running scene, at z 10.
void showQuestToast(int quest);
