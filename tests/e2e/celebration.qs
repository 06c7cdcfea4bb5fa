# The celebration after the last level: a record with all 13 levels open that has not yet seen
# the end of the game (an older record: loading it marks the game completed and calls for the
# celebration). The level menu plays the fireworks and rests on the crowned caterpillar with every
# segment open; celebration.restart shows that it plays only once.
# devices: tablet phone tallphone
frames 1
until-label mommyMenu1 30000
expect-setting gameCompleted true
expect-setting playRewardCelebration true
advance 1500
tap-name playGame1
until-label levelMenu 3000
frames 2
expect-setting playRewardCelebration false
advance 1000
screenshot 01-celebration-start.png
advance 1600
screenshot 02-fireworks.png
advance 2200
screenshot 03-fireworks-late.png
levels-until ready 20000
advance 2000
screenshot 04-completed.png
drag 900 560 200 560 600
advance 300
screenshot 05-dragged.png
