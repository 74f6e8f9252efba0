#pragma once
// The graph windows reach the devices and channels views through ChannelViewsPort, which the
// graphs' layer declares below the views; the shell, which links both, installs the link.

// Installs the channel-views port on whichever of the two views is open.
void InstallChannelViewsLink();
