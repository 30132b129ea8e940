@rem pinyincode from the folder of this file, whatever the current folder:
@rem   pinyincode.cmd 中国
@"%~dp0bin\pinyincode.exe" %*
