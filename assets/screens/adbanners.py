"""Banner pictures of the packaged cross-sell ads (see crosssellads.py)."""
from crosssellads import build_banners as build  # noqa: F401
