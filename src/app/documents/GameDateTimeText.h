#pragma once
// Game times as the player reads and types them: the day counted from the
// scenario's start day (day 1) and the time of day, "D2, 07:05". They read the
// start through the current scenario.
class ZRDateTime;
class ZRDuration;

// The text, valid on the calling thread until its next call (each thread has
// its own buffer); empty for a time before the start day or without a scenario.
const char* FormatGameDateTime(const ZRDateTime& time);
// "d" or "D", a day from 1, ",", an hour to 23, ":", a minute to 59 and the
// end, with spaces before every part. False, with the time unchanged, when the
// text is not one or the time would lie past the clock's last playable minute.
bool ParseGameDateTime(const char* text, ZRDateTime& time);
// Hours and minutes, or days, hours and minutes, separated by colons.
bool ParseGameDuration(const char* text, ZRDuration& span);
