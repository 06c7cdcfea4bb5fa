# A first start with no settings record: level 1 is the only open level, music on, home button
# shown, terms not accepted, content version 1. The analytics key is never shown.
frames 1
expect-setting maxLevel 1
expect-setting gameLevel 1
expect-setting BG_Ground_Music_ON true
expect-setting b_showHomeButton true
expect-setting AcceptLicence 0
expect-setting videosVersion 1
expect-setting Age 6
expect-setting UserName Child's Name
quit
