! gfortran's formatted WRITE and READ of the records that bench_format.cpp times: 1000 records of
! 10 fields each, written F13.2 or G15.7E2 into a line in memory, and read back free-format or
! F13.2. Prints one line per benchmark: its name and the fields handled per second.
program format_gfortran
  implicit none
  integer, parameter :: nf = 10, nr = 1000
  integer(8) :: seed
  double precision :: flows(nf * nr)
  real :: spread(nf * nr), got4(nf)
  double precision :: got8(nf)
  character(len=200) :: line
  character(len=200) :: lines_g(nr), lines_f(nr)
  integer :: i, r, reps
  double precision :: t, checksum

  seed = 12345_8
  do i = 1, nf * nr
    if (next() < 0.05d0) then
      flows(i) = -99.99d0
    else
      flows(i) = 10.0d0 ** (5.0d0 * next()) - 1.0d0
    end if
  end do
  seed = 12345_8
  do i = 1, nf * nr
    t = next() * 2.0d0 - 1.0d0
    spread(i) = real(t * 10.0d0 ** (floor(next() * 14.0d0) - 5))
  end do
  do r = 1, nr
    write(lines_g(r), '(1x,10g15.7e2)') spread((r - 1) * nf + 1 : r * nf)
    write(lines_f(r), '(10f13.2)') flows((r - 1) * nf + 1 : r * nf)
  end do
  checksum = 0

  reps = 40
  t = now()
  do i = 1, reps
    do r = 1, nr
      write(line, '(10f13.2)') flows((r - 1) * nf + 1 : r * nf)
    end do
    checksum = checksum + ichar(line(13:13))
  end do
  call report('WriteF13_2', t)

  t = now()
  do i = 1, reps
    do r = 1, nr
      write(line, '(10g15.7e2)') spread((r - 1) * nf + 1 : r * nf)
    end do
    checksum = checksum + ichar(line(15:15))
  end do
  call report('WriteG15_7E2', t)

  t = now()
  do i = 1, reps
    do r = 1, nr
      read(lines_g(r), *) got4
    end do
    checksum = checksum + got4(1)
  end do
  call report('ReadListReals', t)

  t = now()
  do i = 1, reps
    do r = 1, nr
      read(lines_f(r), '(10f13.2)') got8
    end do
    checksum = checksum + got8(1)
  end do
  call report('ReadF13_2', t)
  if (checksum == 12345.678d0) print *, checksum

contains

  ! The generator of bench_format.cpp: x = x * 1103515245 + 12345 mod 2**32, (x / 256) / 2**24.
  double precision function next()
    seed = iand(seed * 1103515245_8 + 12345_8, 4294967295_8)
    next = dble(ishft(seed, -8)) / 16777216.0d0
  end function next

  double precision function now()
    integer(8) :: count, rate
    call system_clock(count, rate)
    now = dble(count) / dble(rate)
  end function now

  subroutine report(name, start)
    character(len=*), intent(in) :: name
    double precision, intent(in) :: start
    write(*, '(a,1x,f0.3)') name, dble(reps) * nr * nf / (now() - start) / 1.0d6
  end subroutine report

end program format_gfortran
