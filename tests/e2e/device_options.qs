# The device options reach the running program: a small phone, French preferred, seed 7; the
# first frames are drawn at the phone's stage size.
# options: --device phone --lang fr --seed 7
expect-trace quorbit: start headless, device phone 480x320, language fr, seed 7
until-label startappiphone 2000
advance 1800
frames 2
expect-not-blank
screenshot phone-intro.png
