# The program starts headless, draws a frame that is not blank, takes input and keeps running
# on the virtual clock for ten minutes.
frames 2
expect-not-blank
screenshot first-start.png
expect-named caterpillar
tap-name leaf
drag 100 600 900 600 500
lifecycle deactivate
advance 1000
lifecycle activate
advance 600000
expect-not-blank
dump-tree tree.txt
key back
