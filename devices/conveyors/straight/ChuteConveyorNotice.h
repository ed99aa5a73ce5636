#pragma once
// The full-load notice of a straight conveyor that feeds a sorter's chute: when an arrival brings
// its loads to its full count while the next device is full, or a departure leaves one load fewer
// than the full count, every sorter controller linked on its "ControlConnect1" hears of it (the
// event is logged) with the conveyor's chute number. Nothing without a full count or a next device.
class CGLConveyer;

void NotifyChuteConveyorFull(CGLConveyer& conveyor, bool arrival);
