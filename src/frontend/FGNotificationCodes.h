#pragma once
// The front end's own notification codes, drawn from the GUI library's counter
// while the program-wide objects are created, before the main routine.
extern const int kFGNotify_FacingChanged;
extern const int kFGNotify_GameSpeedRequest;
extern const int kFGNotify_FrontageDepthChanged;
extern const int kFGNotify_TaskTimingChanged;
